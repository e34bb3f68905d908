<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>AnalysisWindow</name>
    <message>
        <source>Zero</source>
        <translation>Nulový bod</translation>
    </message>
    <message>
        <source>Zero interval</source>
        <translation>Interval nul</translation>
    </message>
    <message>
        <source>Pole or jump</source>
        <translation>Pól nebo skok</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Intersection</source>
        <translation>Průsečík</translation>
    </message>
    <message>
        <source>Defined from</source>
        <translation>Definováno od</translation>
    </message>
    <message>
        <source>Undefined from</source>
        <translation>Nedefinováno od</translation>
    </message>
    <message>
        <source>y-intercept</source>
        <translation>Průsečík s osou y</translation>
    </message>
    <message>
        <source>Intersection with %1</source>
        <translation>Průsečík s %1</translation>
    </message>
    <message>
        <source>with %1</source>
        <translation>s %1</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Druh</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Poznámka</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analýza</translation>
    </message>
    <message>
        <source>Curve:</source>
        <translation>Křivka:</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>Save as CSV…</source>
        <translation>Uložit jako CSV…</translation>
    </message>
    <message>
        <source>Integrate</source>
        <translation>Integrovat</translation>
    </message>
    <message>
        <source>from</source>
        <translation>od</translation>
    </message>
    <message>
        <source>to</source>
        <translation>do</translation>
    </message>
    <message>
        <source>Area from</source>
        <translation>Plocha od</translation>
    </message>
    <message>
        <source>No curve is shown on this page.</source>
        <translation>Na této stránce není zobrazena žádná křivka.</translation>
    </message>
    <message>
        <source>The expression cannot be analysed: %1</source>
        <translation>Výraz nelze analyzovat: %1</translation>
    </message>
    <message>
        <source>The analysis was cancelled: only what it found before is listed.</source>
        <translation>Analýza byla zrušena: uvedeno je jen to, co našla předtím.</translation>
    </message>
    <message>
        <source>No area from %1 to %2: %3</source>
        <translation>Plocha od %1 do %2 není: %3</translation>
    </message>
    <message>
        <source>Area from %1 to %2: %3 (error estimate %4)</source>
        <translation>Plocha od %1 do %2: %3 (odhad chyby %4)</translation>
    </message>
    <message>
        <source>The “%1” box holds no number Integrate can use: “%2”.</source>
        <translation>Pole „%1“ neobsahuje číslo, které může Integrovat použít: „%2“.</translation>
    </message>
    <message>
        <source>Zeros closer than %1 apart may be missed.</source>
        <translation>Nulové body bližší než %1 mohou uniknout.</translation>
    </message>
    <message>
        <source>Cannot save the analysis to %1: %2</source>
        <translation>Analýzu nelze uložit do %1: %2</translation>
    </message>
    <message>
        <source>Analysis…</source>
        <translation>Analýza…</translation>
    </message>
    <message>
        <source>Vertical asymptote</source>
        <translation>Svislá asymptota</translation>
    </message>
    <message>
        <source>Hole</source>
        <translation>Díra</translation>
    </message>
    <message>
        <source>Jump</source>
        <translation>Skok</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Nespojitost</translation>
    </message>
    <message>
        <source>Inflection point</source>
        <translation>Inflexní bod</translation>
    </message>
    <message>
        <source>Constant</source>
        <translation>Konstanta</translation>
    </message>
    <message>
        <source>Horizontal asymptote</source>
        <translation>Vodorovná asymptota</translation>
    </message>
    <message>
        <source>Oblique asymptote</source>
        <translation>Šikmá asymptota</translation>
    </message>
    <message>
        <source>Overflow of the engine</source>
        <translation>Přetečení výpočtu</translation>
    </message>
    <message>
        <source>Underflow to 0</source>
        <translation>Podtečení na 0</translation>
    </message>
    <message>
        <source>|f| grows to %1 at %2 from it on both sides</source>
        <translation>|f| roste do %1 ve vzdálenosti %2 od ní na obou stranách</translation>
    </message>
    <message>
        <source>|f| grows to %1 at %2 from it on the left</source>
        <translation>|f| roste do %1 ve vzdálenosti %2 od ní zleva</translation>
    </message>
    <message>
        <source>|f| grows to %1 at %2 from it on the right</source>
        <translation>|f| roste do %1 ve vzdálenosti %2 od ní zprava</translation>
    </message>
    <message>
        <source>both sides tend to %1 (within %2)</source>
        <translation>obě strany se blíží k %1 (s přesností %2)</translation>
    </message>
    <message>
        <source>the left side tends to %1, the right side to %2</source>
        <translation>levá strana se blíží k %1, pravá k %2</translation>
    </message>
    <message>
        <source>the values do not settle</source>
        <translation>hodnoty se neustálí</translation>
    </message>
    <message>
        <source>f&apos;&apos; changes sign</source>
        <translation>f&apos;&apos; mění znaménko</translation>
    </message>
    <message>
        <source>the values differ by at most %1</source>
        <translation>hodnoty se liší nejvýše o %1</translation>
    </message>
    <message>
        <source>f lies within %1 of it for |x| &gt;= %2</source>
        <translation>f leží nejvýše %1 od ní pro |x| &gt;= %2</translation>
    </message>
    <message>
        <source>y = %1 x + %2; f minus it lies within %3 of 0 for |x| &gt;= %4, term by term</source>
        <translation>y = %1 x + %2; f bez ní leží nejvýše %3 od 0 pro |x| &gt;= %4, člen po členu</translation>
    </message>
    <message>
        <source>the engine overflows; f lies in [%1, %2]</source>
        <translation>výpočet přetéká; f leží v [%1, %2]</translation>
    </message>
    <message>
        <source>the engine gives 0; |f| &lt;= %1</source>
        <translation>výpočet dává 0; |f| &lt;= %1</translation>
    </message>
    <message>
        <source>Zeros</source>
        <translation>Nulové body</translation>
    </message>
    <message>
        <source>Breaks</source>
        <translation>Nespojitosti</translation>
    </message>
    <message>
        <source>Extrema</source>
        <translation>Extrémy</translation>
    </message>
    <message>
        <source>Inflection points</source>
        <translation>Inflexní body</translation>
    </message>
    <message>
        <source>Intersections with %1</source>
        <translation>Průsečíky s %1</translation>
    </message>
    <message>
        <source>Intersections</source>
        <translation>Průsečíky</translation>
    </message>
    <message>
        <source>the budget ended</source>
        <translation>rozpočet se vyčerpal</translation>
    </message>
    <message>
        <source>the analysis was stopped</source>
        <translation>analýza byla zastavena</translation>
    </message>
    <message>
        <source>|f| is below the double range</source>
        <translation>|f| je pod rozsahem čísel double</translation>
    </message>
    <message>
        <source>not resolved</source>
        <translation>nerozlišeno</translation>
    </message>
    <message>
        <source>no derivative was given</source>
        <translation>derivace nebyla zadána</translation>
    </message>
    <message>
        <source>the expression cannot be evaluated on intervals</source>
        <translation>výraz nelze vyhodnotit na intervalech</translation>
    </message>
    <message>
        <source>%1: all in the range.</source>
        <translation>%1: všechny v rozsahu.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: not decided on %2.</source>
        <translation>%1: nerozhodnuto na %2.</translation>
    </message>
    <message>
        <source>%1: not proved: %2.</source>
        <translation>%1: nedokázáno: %2.</translation>
    </message>
    <message>
        <source>increasing on %1</source>
        <translation>rostoucí na %1</translation>
    </message>
    <message>
        <source>decreasing on %1</source>
        <translation>klesající na %1</translation>
    </message>
    <message>
        <source>constant on %1</source>
        <translation>konstantní na %1</translation>
    </message>
    <message>
        <source>convex on %1</source>
        <translation>konvexní na %1</translation>
    </message>
    <message>
        <source>concave on %1</source>
        <translation>konkávní na %1</translation>
    </message>
    <message>
        <source>straight on %1</source>
        <translation>lineární na %1</translation>
    </message>
    <message>
        <source>Points closer than %1 to one listed are counted with it.</source>
        <translation>Body bližší než %1 k uvedenému se počítají s ním.</translation>
    </message>
    <message>
        <source>The budget of %1 subdivisions ended a proof.</source>
        <translation>Rozpočet %1 dělení ukončil důkaz.</translation>
    </message>
    <message>
        <source>x, other end</source>
        <translation>x, druhý konec</translation>
    </message>
    <message>
        <source>y, other end</source>
        <translation>y, druhý konec</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 a %n další</numerusform>
            <numerusform>%1 a %n další</numerusform>
            <numerusform>%1 a %n dalších</numerusform>
        </translation>
    </message>
    <message>
        <source>its derivative cannot be formed</source>
        <translation>jeho derivaci nelze vytvořit</translation>
    </message>
    <message>
        <source>%1: not proved. %2.</source>
        <translation>%1: nedokázáno. %2.</translation>
    </message>
</context>
<context>
    <name>CreateWindows</name>
    <message>
        <source>Show Control Panel</source>
        <translation>Zobrazit ovládací panel</translation>
    </message>
    <message>
        <source>Standard Size (500 × 500)</source>
        <translation>Standardní velikost (500 × 500)</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>its folder does not let a file be written (%1)</source>
        <translation>do jeho složky nelze zapsat soubor (%1)</translation>
    </message>
    <message>
        <source>it is a FIFO (a named pipe), not an ordinary file</source>
        <translation>je to FIFO (pojmenovaná roura), ne obyčejný soubor</translation>
    </message>
    <message>
        <source>it is a socket, not an ordinary file</source>
        <translation>je to soket, ne obyčejný soubor</translation>
    </message>
    <message>
        <source>it is a block device, not an ordinary file</source>
        <translation>je to blokové zařízení, ne obyčejný soubor</translation>
    </message>
    <message>
        <source>it is a device, not an ordinary file</source>
        <translation>je to zařízení, ne obyčejný soubor</translation>
    </message>
    <message>
        <source>it is not an ordinary file</source>
        <translation>není to obyčejný soubor</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <translation>nebyl zadán název souboru</translation>
    </message>
    <message>
        <source>it is a link to a file that does not exist</source>
        <translation>je to odkaz na soubor, který neexistuje</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>soubor je jen pro čtení</translation>
    </message>
</context>
<context>
    <name>GraphWorkspace</name>
    <message>
        <source>Control Panel and Plot Window</source>
        <translation>Ovládací panel a okno grafu</translation>
    </message>
    <message>
        <source>New Graph</source>
        <translation>Nový graf</translation>
    </message>
</context>
<context>
    <name>HelpWindows</name>
    <message>
        <source>Keys and Mouse</source>
        <translation>Klávesy a myš</translation>
    </message>
    <message>
        <source>The Expression Language</source>
        <translation>Jazyk výrazů</translation>
    </message>
    <message>
        <source>About graph2d</source>
        <translation>O programu graph2d</translation>
    </message>
    <message>
        <source>&lt;h3&gt;graph2d %1&lt;/h3&gt;&lt;p&gt;Draws the graph of y = f(x).&lt;/p&gt;&lt;p&gt;Released under the MIT License: free to use, copy, change and hand on, without warranty.&lt;/p&gt;&lt;p&gt;Without a display, &lt;tt&gt;graph2d-render&lt;/tt&gt; draws the same pictures from the command line.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;graph2d %1&lt;/h3&gt;&lt;p&gt;Kreslí graf funkce y = f(x).&lt;/p&gt;&lt;p&gt;Šířeno pod licencí MIT: smí se volně používat, kopírovat, měnit a předávat dál, bez záruky.&lt;/p&gt;&lt;p&gt;Bez displeje kreslí tytéž obrázky z příkazové řádky &lt;tt&gt;graph2d-render&lt;/tt&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ukončit</translation>
    </message>
    <message>
        <source>&lt;h3&gt;The expression language&lt;/h3&gt;&lt;p&gt;An expression in &lt;b&gt;x&lt;/b&gt; with numbers (&lt;tt&gt;2.5&lt;/tt&gt; or &lt;tt&gt;2,5&lt;/tt&gt;, no exponent), &lt;tt&gt;pi&lt;/tt&gt;, &lt;tt&gt;+ - * / ^&lt;/tt&gt;, brackets and the functions &lt;tt&gt;sin cos tan exp ln sqrt sqr abs arctan arcsin arccos fa&lt;/tt&gt; (factorial), each with its argument in brackets. The letters &lt;tt&gt;k n r s t y z&lt;/tt&gt; are parameters: 0 until given a value in Parameters (Ctrl+Shift+K). Case does not matter; blanks are not allowed.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;tt&gt;^&lt;/tt&gt; binds tighter than &lt;tt&gt;*&lt;/tt&gt; and &lt;tt&gt;/&lt;/tt&gt;, those tighter than &lt;tt&gt;+&lt;/tt&gt; and &lt;tt&gt;-&lt;/tt&gt;; all group from the left: &lt;tt&gt;2^3^2&lt;/tt&gt; is 64.&lt;/li&gt;&lt;li&gt;A sign may stand only at the start or right after &lt;tt&gt;(&lt;/tt&gt;: &lt;tt&gt;-x^2&lt;/tt&gt; is &amp;minus;(x&amp;sup2;); write &lt;tt&gt;x^(-1)&lt;/tt&gt;, not &lt;tt&gt;x^-1&lt;/tt&gt;.&lt;/li&gt;&lt;li&gt;No implicit multiplication: write &lt;tt&gt;2*x&lt;/tt&gt;, &lt;tt&gt;pi*x&lt;/tt&gt;, &lt;tt&gt;sin(x)&lt;/tt&gt;.&lt;/li&gt;&lt;li&gt;Angles are in radians; there is no &lt;tt&gt;e&lt;/tt&gt;: write &lt;tt&gt;exp(1)&lt;/tt&gt;.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Examples: &lt;tt&gt;sin(x)^2&lt;/tt&gt;, &lt;tt&gt;exp(-x^2/2)&lt;/tt&gt;, &lt;tt&gt;1,5*sqrt(abs(x))&lt;/tt&gt;, &lt;tt&gt;fa(3)&lt;/tt&gt;.&lt;/p&gt;&lt;p&gt;The expression engine words its messages in Czech, for example &amp;ldquo;Chybny vyraz&amp;rdquo; (the text cannot be read) or &amp;ldquo;D&amp;#283;len&amp;iacute; nulou&amp;rdquo; (division by zero).&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Jazyk výrazů&lt;/h3&gt;&lt;p&gt;Výraz v &lt;b&gt;x&lt;/b&gt; s čísly (&lt;tt&gt;2.5&lt;/tt&gt; nebo &lt;tt&gt;2,5&lt;/tt&gt;, bez exponentu), &lt;tt&gt;pi&lt;/tt&gt;, &lt;tt&gt;+ - * / ^&lt;/tt&gt;, závorkami a funkcemi &lt;tt&gt;sin cos tan exp ln sqrt sqr abs arctan arcsin arccos fa&lt;/tt&gt; (faktoriál), každou s argumentem v závorkách. Písmena &lt;tt&gt;k n r s t y z&lt;/tt&gt; jsou parametry: 0, dokud jim nedáte hodnotu v okně Parametry (Ctrl+Shift+K). Na velikosti písmen nezáleží; mezery nejsou dovoleny.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;tt&gt;^&lt;/tt&gt; váže těsněji než &lt;tt&gt;*&lt;/tt&gt; a &lt;tt&gt;/&lt;/tt&gt;, ty těsněji než &lt;tt&gt;+&lt;/tt&gt; a &lt;tt&gt;-&lt;/tt&gt;; všechny se sdružují zleva: &lt;tt&gt;2^3^2&lt;/tt&gt; je 64.&lt;/li&gt;&lt;li&gt;Znaménko smí stát jen na začátku nebo hned za &lt;tt&gt;(&lt;/tt&gt;: &lt;tt&gt;-x^2&lt;/tt&gt; je &amp;minus;(x&amp;sup2;); pište &lt;tt&gt;x^(-1)&lt;/tt&gt;, ne &lt;tt&gt;x^-1&lt;/tt&gt;.&lt;/li&gt;&lt;li&gt;Násobení se nikdy nedomýšlí: pište &lt;tt&gt;2*x&lt;/tt&gt;, &lt;tt&gt;pi*x&lt;/tt&gt;, &lt;tt&gt;sin(x)&lt;/tt&gt;.&lt;/li&gt;&lt;li&gt;Úhly jsou v radiánech; &lt;tt&gt;e&lt;/tt&gt; neexistuje: pište &lt;tt&gt;exp(1)&lt;/tt&gt;.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Příklady: &lt;tt&gt;sin(x)^2&lt;/tt&gt;, &lt;tt&gt;exp(-x^2/2)&lt;/tt&gt;, &lt;tt&gt;1,5*sqrt(abs(x))&lt;/tt&gt;, &lt;tt&gt;fa(3)&lt;/tt&gt;.&lt;/p&gt;&lt;p&gt;Zprávy výrazového jádra jsou česky, například &amp;bdquo;Chybny vyraz&amp;ldquo; (text nelze přečíst) nebo &amp;bdquo;D&amp;#283;len&amp;iacute; nulou&amp;ldquo; (dělení nulou).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Keys and mouse&lt;/h3&gt;&lt;table cellpadding=&quot;2&quot;&gt;&lt;tr&gt;&lt;td&gt;Enter&lt;/td&gt;&lt;td&gt;presses the focused button (Draw)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Z, Ctrl+Y&lt;/td&gt;&lt;td&gt;Undo, Redo (in a text box: the typing)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+L&lt;/td&gt;&lt;td&gt;Curves: show, hide, recolour, delete&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+T&lt;/td&gt;&lt;td&gt;Table of Values&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+K&lt;/td&gt;&lt;td&gt;Analysis&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+P, Ctrl+Shift+R&lt;/td&gt;&lt;td&gt;Parametric Curve, Polar Curve&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+I&lt;/td&gt;&lt;td&gt;Implicit Curve: a relation in x and y&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+K&lt;/td&gt;&lt;td&gt;Parameters: a slider for each letter&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+O, Ctrl+Shift+S&lt;/td&gt;&lt;td&gt;Open Session, Save Session&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+S, Ctrl+C&lt;/td&gt;&lt;td&gt;Save Image, Copy Image&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+P&lt;/td&gt;&lt;td&gt;Print, fitted or in a true scale&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+E&lt;/td&gt;&lt;td&gt;Show Control Panel&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+N&lt;/td&gt;&lt;td&gt;New Graph: a workspace of live rows&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;+, &amp;minus;&lt;/td&gt;&lt;td&gt;zoom in, zoom out about the centre&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;arrow keys&lt;/td&gt;&lt;td&gt;pan by a tenth of the range&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Home&lt;/td&gt;&lt;td&gt;Reset View: the ranges before the first zoom&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Alt+Left, Alt+Right&lt;/td&gt;&lt;td&gt;Back, Forward through the views&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;mouse wheel&lt;/td&gt;&lt;td&gt;zoom about the point under the pointer&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;drag&lt;/td&gt;&lt;td&gt;pan&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+drag&lt;/td&gt;&lt;td&gt;zoom to the rectangle&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;right click&lt;/td&gt;&lt;td&gt;the plot window&apos;s menu&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Escape&lt;/td&gt;&lt;td&gt;Cancel in the Drawing window; closes Curves, Parameters, the tables, Analysis, the curve windows and Help&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Q&lt;/td&gt;&lt;td&gt;Exit&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;The pointer over the plane shows x, y and f(x) there.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Klávesy a myš&lt;/h3&gt;&lt;table cellpadding=&quot;2&quot;&gt;&lt;tr&gt;&lt;td&gt;Enter&lt;/td&gt;&lt;td&gt;stiskne tlačítko s fokusem (Draw)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Z, Ctrl+Y&lt;/td&gt;&lt;td&gt;Zpět, Znovu (v textovém poli: psaní)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+L&lt;/td&gt;&lt;td&gt;Křivky: zobrazit, skrýt, přebarvit, smazat&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+T&lt;/td&gt;&lt;td&gt;Tabulka hodnot&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+K&lt;/td&gt;&lt;td&gt;Analýza&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+P, Ctrl+Shift+R&lt;/td&gt;&lt;td&gt;Parametrická křivka, Polární křivka&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+I&lt;/td&gt;&lt;td&gt;Implicitní křivka: relace v x a y&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+K&lt;/td&gt;&lt;td&gt;Parametry: posuvník pro každé písmeno&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+O, Ctrl+Shift+S&lt;/td&gt;&lt;td&gt;Otevřít relaci, Uložit relaci&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+S, Ctrl+C&lt;/td&gt;&lt;td&gt;Uložit obrázek, Kopírovat obrázek&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+P&lt;/td&gt;&lt;td&gt;Tisk, přizpůsobený stránce nebo ve skutečném měřítku&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+E&lt;/td&gt;&lt;td&gt;Zobrazit ovládací panel&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+N&lt;/td&gt;&lt;td&gt;Nový graf: pracovní plocha živých řádků&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;+, &amp;minus;&lt;/td&gt;&lt;td&gt;přiblížit, oddálit kolem středu&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;šipky&lt;/td&gt;&lt;td&gt;posun o desetinu rozsahu&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Home&lt;/td&gt;&lt;td&gt;Výchozí pohled: rozsahy před prvním přiblížením&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Alt+šipka vlevo, Alt+šipka vpravo&lt;/td&gt;&lt;td&gt;zpět a vpřed mezi pohledy&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;kolečko myši&lt;/td&gt;&lt;td&gt;přiblížení kolem bodu pod ukazatelem&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;tažení&lt;/td&gt;&lt;td&gt;posun&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+tažení&lt;/td&gt;&lt;td&gt;přiblížení na obdélník&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;pravé tlačítko&lt;/td&gt;&lt;td&gt;nabídka okna grafu&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Escape&lt;/td&gt;&lt;td&gt;Zrušit v okně Kreslení; zavře Křivky, Parametry, tabulky, Analýzu, okna křivek a Nápovědu&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Q&lt;/td&gt;&lt;td&gt;Ukončit&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;Ukazatel nad rovinou ukazuje x, y a f(x) v daném místě.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>HistoryEdits</name>
    <message>
        <source>1 Draw of the replay ended with a message or a fault; the curve list shows its outcome (Ctrl+L).</source>
        <translation>Při překreslení 1 kreslení skončilo zprávou nebo chybou; jeho výsledek ukazuje seznam křivek (Ctrl+L).</translation>
    </message>
    <message numerus="yes">
        <source>%n Draws of the replay ended with a message or a fault; the curve list shows their outcomes (Ctrl+L).</source>
        <translation>
            <numerusform>Při překreslení %n kreslení skončilo zprávou nebo chybou; jeho výsledek ukazuje seznam křivek (Ctrl+L).</numerusform>
            <numerusform>Při překreslení %n kreslení skončila zprávou nebo chybou; jejich výsledek ukazuje seznam křivek (Ctrl+L).</numerusform>
            <numerusform>Při překreslení %n kreslení skončilo zprávou nebo chybou; jejich výsledek ukazuje seznam křivek (Ctrl+L).</numerusform>
        </translation>
    </message>
    <message>
        <source>The replay was stopped in Draw %1 “%2” after %3 of its samples.</source>
        <translation>Překreslení bylo zastaveno v kreslení %1 „%2“ po %3 jeho bodech.</translation>
    </message>
    <message>
        <source>The Draw after it was not drawn.</source>
        <translation>Kreslení po něm nebylo vykresleno.</translation>
    </message>
    <message>
        <source>The %1 Draws after it were not drawn.</source>
        <translation>Kreslení po něm (%1) nebyla vykreslena.</translation>
    </message>
    <message>
        <source>Draw %1 “%2”: %3</source>
        <translation>Kreslení %1 „%2“: %3</translation>
    </message>
    <message>
        <source>In the replayed session 1 Draw ended early: </source>
        <translation>V překreslené relaci skončilo předčasně 1 kreslení: </translation>
    </message>
    <message>
        <source>In the replayed session %1 Draws ended early: </source>
        <translation>V překreslené relaci skončila předčasně kreslení (%1): </translation>
    </message>
</context>
<context>
    <name>NumberHints</name>
    <message>
        <source>The box holds no number.</source>
        <translation>Pole neobsahuje žádné číslo.</translation>
    </message>
    <message>
        <source>The number is incomplete.</source>
        <translation>Číslo je neúplné.</translation>
    </message>
    <message>
        <source>Not a number as Draw reads it: the decimal point is “.”, not “,”.</source>
        <translation>Není to číslo, jak je čte Draw: desetinná tečka je „.“, ne „,“.</translation>
    </message>
    <message>
        <source>Not a number as Draw reads it: a blank follows the number.</source>
        <translation>Není to číslo, jak je čte Draw: za číslem je mezera.</translation>
    </message>
    <message>
        <source>Not a number as Draw reads it: “%1” at character %2 does not belong to a number.</source>
        <translation>Není to číslo, jak je čte Draw: „%1“ na %2. znaku do čísla nepatří.</translation>
    </message>
    <message>
        <source>Not a number as Draw reads it: character %1 does not belong to a number.</source>
        <translation>Není to číslo, jak je čte Draw: %1. znak do čísla nepatří.</translation>
    </message>
    <message>
        <source>Draw will stop with the fault “%1”.</source>
        <translation>Draw skončí chybou „%1“.</translation>
    </message>
    <message>
        <source>The value is beyond the range of a double: </source>
        <translation>Hodnota je mimo rozsah typu double: </translation>
    </message>
    <message>
        <source>The number of segments must lie within -2147483648 .. 2147483647: </source>
        <translation>Počet úseků musí ležet v mezích -2147483648 .. 2147483647: </translation>
    </message>
    <message>
        <source>Draw will use %1 segments.</source>
        <translation>Draw použije %1 úseků.</translation>
    </message>
    <message>
        <source>Draw will use %1.</source>
        <translation>Draw použije %1.</translation>
    </message>
    <message>
        <source>x from equals x to: </source>
        <translation>x od se rovná x do: </translation>
    </message>
    <message>
        <source>y from equals y to: </source>
        <translation>y od se rovná y do: </translation>
    </message>
    <message>
        <source>y from is above y to: the plane is drawn upside down, y growing downwards.</source>
        <translation>y od je nad y do: rovina se kreslí vzhůru nohama, y roste směrem dolů.</translation>
    </message>
    <message>
        <source>x from is right of x to: the plane is mirrored, x growing to the left.</source>
        <translation>x od je vpravo od x do: rovina je zrcadlená, x roste doleva.</translation>
    </message>
    <message>
        <source>No segments: </source>
        <translation>Žádné úseky: </translation>
    </message>
    <message>
        <source> Draw will take a single sample, at x from, and draw no curve.</source>
        <translation> Draw vezme jediný bod, v x od, a žádnou křivku nenakreslí.</translation>
    </message>
    <message>
        <source>Draw will stop after %1 samples, the most it holds, at x = %2, and say so.</source>
        <translation>Draw se zastaví po %1 bodech, víc jich nepojme, v x = %2, a oznámí to.</translation>
    </message>
    <message>
        <source>A negative number of segments makes x go down from x from, off the plane: </source>
        <translation>Záporný počet úseků vede x dolů od x od, mimo rovinu: </translation>
    </message>
    <message>
        <source>More than %1 segments: </source>
        <translation>Víc než %1 úseků: </translation>
    </message>
</context>
<context>
    <name>PgfplotsText</name>
    <message>
        <source>The picture&apos;s %1 range must be two different finite numbers.</source>
        <translation>Rozsah %1 obrázku musí být dvě různá konečná čísla.</translation>
    </message>
    <message>
        <source>A logarithmic %1 axis needs a range of positive numbers.</source>
        <translation>Logaritmická osa %1 potřebuje rozsah kladných čísel.</translation>
    </message>
    <message>
        <source>The picture&apos;s width and height must be positive.</source>
        <translation>Šířka a výška obrázku musí být kladné.</translation>
    </message>
</context>
<context>
    <name>PlaneExport</name>
    <message>
        <source>Cannot save the image to %1: %2</source>
        <translation>Obrázek nelze uložit do %1: %2</translation>
    </message>
    <message>
        <source>Save Image…</source>
        <translation>Uložit obrázek…</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Kopírovat obrázek</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Tisk…</translation>
    </message>
    <message>
        <source>drawing the page was cancelled, so nothing was written</source>
        <translation>kreslení stránky bylo přerušeno, nic nebylo zapsáno</translation>
    </message>
    <message numerus="yes">
        <source>and %n more curves</source>
        <translation>
            <numerusform>a %n další křivka</numerusform>
            <numerusform>a %n další křivky</numerusform>
            <numerusform>a %n dalších křivek</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QuotedText</name>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n znak</numerusform>
            <numerusform>%n znaky</numerusform>
            <numerusform>%n znaků</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>the session would be larger than 64 MiB, more than can be opened again (the panel&apos;s texts are too long)</source>
        <translation>relace by byla větší než 64 MiB, víc, než lze znovu otevřít (texty panelu jsou příliš dlouhé)</translation>
    </message>
    <message>
        <source>it cannot be read (%s)</source>
        <translation>nelze jej přečíst (%s)</translation>
    </message>
    <message>
        <source>it is larger than 64 MiB</source>
        <translation>je větší než 64 MiB</translation>
    </message>
    <message>
        <source>it is not JSON text (%s)</source>
        <translation>není to text JSON (%s)</translation>
    </message>
    <message>
        <source>it is not a graph2d session (&quot;format&quot; is not &quot;graph2d-session&quot;)</source>
        <translation>není to relace programu graph2d (&quot;format&quot; není &quot;graph2d-session&quot;)</translation>
    </message>
    <message>
        <source>it holds %n steps, more than 10000</source>
        <translation>obsahuje %n kroků, víc než 10000</translation>
    </message>
    <message>
        <source>%s is not %d</source>
        <translation>%s není %d</translation>
    </message>
    <message>
        <source>%s has a value out of its range or unknown</source>
        <translation>%s má hodnotu mimo rozsah nebo neznámou</translation>
    </message>
    <message>
        <source>step %n names no Draw of its page</source>
        <translation>krok %n neodkazuje na kreslení své stránky</translation>
    </message>
    <message>
        <source>its journal is damaged (line %n)</source>
        <translation>jeho deník je poškozen (řádek %n)</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>řetězec</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true ani false</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>celé číslo</translation>
    </message>
    <message>
        <source>three numbers 0 to 255</source>
        <translation>trojice čísel 0 až 255</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>objekt</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>pole</translation>
    </message>
    <message>
        <source>Cannot read session &apos;%1&apos;: %2.</source>
        <translation>Soubor „%1“ nelze otevřít: %2.</translation>
    </message>
    <message>
        <source>a control character in a string at byte %n</source>
        <translation>řídicí znak v řetězci na bajtu %n</translation>
    </message>
    <message>
        <source>a backslash that starts no escape at byte %n</source>
        <translation>zpětné lomítko, které nezačíná žádnou escape sekvenci, na bajtu %n</translation>
    </message>
    <message>
        <source>it holds no change of the history</source>
        <translation>neobsahuje žádnou změnu historie</translation>
    </message>
    <message>
        <source>it holds more than one change</source>
        <translation>obsahuje více než jednu změnu</translation>
    </message>
    <message>
        <source>there is nothing to undo</source>
        <translation>není co vrátit zpět</translation>
    </message>
    <message>
        <source>there is nothing to redo</source>
        <translation>není co opakovat</translation>
    </message>
    <message>
        <source>add.target names no earlier step</source>
        <translation>add.target neoznačuje žádný dřívější krok</translation>
    </message>
    <message>
        <source>after it a change names no Draw of its page</source>
        <translation>po něm změna neoznačuje žádné kreslení své stránky</translation>
    </message>
    <message>
        <source>the session would be larger than 64 MiB, more than can be opened again (the texts of its steps are too long)</source>
        <translation>relace by byla větší než 64 MiB, víc, než lze znovu otevřít (texty jejích kroků jsou příliš dlouhé)</translation>
    </message>
    <message>
        <source>its journal is damaged (line %n): %s</source>
        <translation>jeho deník je poškozen (řádek %n): %s</translation>
    </message>
    <message>
        <source>its journal cannot be read (%s)</source>
        <translation>jeho deník nelze přečíst (%s)</translation>
    </message>
    <message>
        <source>its journal is larger than 192 MiB, more than is read</source>
        <translation>jeho deník je větší než 192 MiB, víc, než se čte</translation>
    </message>
    <message>
        <source>it holds more than a session can: written again it would be larger than 64 MiB</source>
        <translation>obsahuje víc, než relace pojme: znovu zapsaná by byla větší než 64 MiB</translation>
    </message>
    <message>
        <source>true</source>
        <translation>true</translation>
    </message>
    <message>
        <source>the session would be larger than 64 MiB, more than can be opened again (the graph&apos;s texts are too long)</source>
        <translation>relace by byla větší než 64 MiB, víc, než lze znovu otevřít (texty grafu jsou příliš dlouhé)</translation>
    </message>
    <message>
        <source>it is of version %n, newer than this program reads (3)</source>
        <translation>má verzi %n, novější, než tento program umí číst (3)</translation>
    </message>
</context>
<context>
    <name>TAnalysis</name>
    <message>
        <source>message in the interval</source>
        <translation>v intervalu je zpráva</translation>
    </message>
    <message>
        <source>fault in the interval</source>
        <translation>v intervalu je chyba</translation>
    </message>
    <message>
        <source>pole or jump in the interval</source>
        <translation>v intervalu je pól nebo skok</translation>
    </message>
    <message>
        <source>edge of the domain in the interval</source>
        <translation>v intervalu je okraj definičního oboru</translation>
    </message>
    <message>
        <source>estimate did not converge</source>
        <translation>odhad nekonvergoval</translation>
    </message>
    <message>
        <source>range is not finite</source>
        <translation>rozsah není konečný</translation>
    </message>
    <message>
        <source>the expression has a message</source>
        <translation>výraz hlásí zprávu</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>zrušeno</translation>
    </message>
    <message>
        <source>pole or undecided break in the interval</source>
        <translation>pól nebo nerozhodnutá nespojitost v intervalu</translation>
    </message>
</context>
<context>
    <name>TControl_Panel</name>
    <message>
        <source>Replay stopped here (samples drawn: %1)</source>
        <translation>Zde se překreslení zastavilo (vykresleno bodů: %1)</translation>
    </message>
    <message numerus="yes">
        <source>%n sample(s) skipped where undefined: %1</source>
        <translation>
            <numerusform>%n bod vynechán, kde není definováno: %1</numerusform>
            <numerusform>%n body vynechány, kde není definováno: %1</numerusform>
            <numerusform>%n bodů vynecháno, kde není definováno: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Not drawn: the replay was stopped before it</source>
        <translation>Nevykresleno: překreslení se zastavilo před ním</translation>
    </message>
    <message>
        <source>Draw Where Defined</source>
        <translation>Kreslit, kde je definováno</translation>
    </message>
    <message>
        <source>Skip the samples where f(x) is undefined or faults, breaking the curve there, instead of ending the Draw at the first one.</source>
        <translation>Vynechat body, kde f(x) není definováno nebo vede k chybě, a křivku tam přerušit, místo aby kreslení u prvního z nich skončilo.</translation>
    </message>
    <message>
        <source>Draw the curve of f(x) over the x range in the curve colour; curves accumulate. Enter in any box does the same.</source>
        <translation>Nakreslí křivku f(x) v rozsahu x barvou křivky; křivky se sčítají. Totéž udělá Enter v kterémkoli poli.</translation>
    </message>
    <message>
        <source>A Draw ends at the first sample where f(x) is undefined; with Draw Where Defined (the plot window&apos;s menu) it skips such samples and goes on.</source>
        <translation>Kreslení skončí u prvního bodu, kde f(x) není definováno; s volbou Kreslit, kde je definováno (nabídka okna grafu) takové body vynechá a pokračuje.</translation>
    </message>
    <message>
        <source>End the program.</source>
        <translation>Ukončí program.</translation>
    </message>
    <message>
        <source>Whiten the plane; the settings stay.</source>
        <translation>Vybílí rovinu; nastavení zůstane.</translation>
    </message>
    <message>
        <source>Choose the colour of the next curves.</source>
        <translation>Zvolí barvu dalších křivek.</translation>
    </message>
    <message>
        <source>The colour of the next curves; click to choose another.</source>
        <translation>Barva dalších křivek; kliknutím zvolíte jinou.</translation>
    </message>
    <message>
        <source>Draw the x and y axes, in red with numbered ticks, before each curve.</source>
        <translation>Před každou křivkou nakreslí osy x a y, červeně a s očíslovanými značkami.</translation>
    </message>
    <message>
        <source>f(x): numbers (2.5 or 2,5), x, pi, + - * / ^, brackets and sin cos tan exp ln sqrt sqr abs arctan arcsin arccos fa; pick a prepared expression from the list.</source>
        <translation>f(x): čísla (2.5 nebo 2,5), x, pi, + - * / ^, závorky a sin cos tan exp ln sqrt sqr abs arctan arcsin arccos fa; připravený výraz vyberte ze seznamu.</translation>
    </message>
    <message>
        <source>Read as a number: blanks in front, a sign, digits, a decimal point “.” and an exponent (1.5e-3); nothing may follow it.</source>
        <translation>Čte se jako číslo: mezery na začátku, znaménko, číslice, desetinná tečka „.“ a exponent (1.5e-3); nic za ním nesmí následovat.</translation>
    </message>
    <message>
        <source>x from: the left end of the plane.</source>
        <translation>x od: levý okraj roviny.</translation>
    </message>
    <message>
        <source>x to: the right end of the plane.</source>
        <translation>x do: pravý okraj roviny.</translation>
    </message>
    <message>
        <source>y from: the bottom of the plane.</source>
        <translation>y od: dolní okraj roviny.</translation>
    </message>
    <message>
        <source>y to: the top of the plane.</source>
        <translation>y do: horní okraj roviny.</translation>
    </message>
    <message>
        <source>Number of segments: how many straight segments join the samples (at most 800).</source>
        <translation>Počet úseků: kolik přímých úseků spojuje body (nejvýše 800).</translation>
    </message>
    <message>
        <source>Its fraction is dropped.</source>
        <translation>Desetinná část se zahodí.</translation>
    </message>
    <message>
        <source>Draw Proved</source>
        <translation>Kreslit s důkazem</translation>
    </message>
    <message>
        <source>Prove every pixel of the curve: drawn where a point of the curve is proved to lie in it, tinted where neither that nor the opposite could be proved, instead of joining the samples by straight segments.</source>
        <translation>Dokázat každý pixel křivky: vykreslit ho tam, kde je dokázáno, že v něm leží bod křivky, a světle podbarvit tam, kde nešlo dokázat ani to, ani opak, místo spojování vzorků úsečkami.</translation>
    </message>
    <message numerus="yes">
        <source>Proved: %n pixel(s) unknown</source>
        <translation>
            <numerusform>Dokázáno: %n pixel neznámý</numerusform>
            <numerusform>Dokázáno: %n pixely neznámé</numerusform>
            <numerusform>Dokázáno: %n pixelů neznámých</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Proof stopped: %n pixel(s) left unknown</source>
        <translation>
            <numerusform>Důkaz přerušen: %n pixel zůstal neznámý</numerusform>
            <numerusform>Důkaz přerušen: %n pixely zůstaly neznámé</numerusform>
            <numerusform>Důkaz přerušen: %n pixelů zůstalo neznámých</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TCurveList</name>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
    <message>
        <source>Colour…</source>
        <translation>Barva…</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Použít</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Křivky</translation>
    </message>
    <message>
        <source>Shown</source>
        <translation>Zobrazena</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Barva</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Výsledek</translation>
    </message>
    <message>
        <source>The Draws since the last Clear, in the order they were made</source>
        <translation>Kreslení od posledního vymazání, v pořadí, v jakém vznikla</translation>
    </message>
    <message>
        <source>Remove the selected curve from the plane</source>
        <translation>Odstraní vybranou křivku z roviny</translation>
    </message>
    <message>
        <source>Draw the selected curve in another colour</source>
        <translation>Nakreslí vybranou křivku jinou barvou</translation>
    </message>
    <message>
        <source>Put the selected curve&apos;s expression, ranges, segments, Show Axes and colour into the control panel</source>
        <translation>Vloží výraz, rozsahy, úseky, Show Axes a barvu vybrané křivky do ovládacího panelu</translation>
    </message>
</context>
<context>
    <name>TCurveWindow</name>
    <message>
        <source>Parametric Curve</source>
        <translation>Parametrická křivka</translation>
    </message>
    <message>
        <source>Polar Curve</source>
        <translation>Polární křivka</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Kreslit</translation>
    </message>
    <message>
        <source>The language of f(x) with t as the variable: numbers, t, pi, + - * / ^, brackets and the functions; x cannot be used here.</source>
        <translation>Jazyk f(x) s proměnnou t: čísla, t, pi, + - * / ^, závorky a funkce; x zde použít nelze.</translation>
    </message>
    <message>
        <source>x(t): the x of the curve&apos;s point at t.</source>
        <translation>x(t): souřadnice x bodu křivky v t.</translation>
    </message>
    <message>
        <source>y(t): the y of the curve&apos;s point at t.</source>
        <translation>y(t): souřadnice y bodu křivky v t.</translation>
    </message>
    <message>
        <source>r(t): the distance from the origin at the angle t (radians); the point is (r*cos(t), r*sin(t)).</source>
        <translation>r(t): vzdálenost od počátku při úhlu t (v radiánech); bod je (r*cos(t), r*sin(t)).</translation>
    </message>
    <message>
        <source>t from: the first sample&apos;s t.</source>
        <translation>t od: t prvního vzorku.</translation>
    </message>
    <message>
        <source>t to: the last sample&apos;s t at most.</source>
        <translation>t do: nejvýše t posledního vzorku.</translation>
    </message>
    <message>
        <source>Number of segments: how many straight segments join the samples (at most 800).</source>
        <translation>Počet úseků: kolik přímých úseků spojuje vzorky (nejvýše 800).</translation>
    </message>
    <message>
        <source>Add the curve to the plane, in the control panel&apos;s x and y ranges, axes and colour.</source>
        <translation>Přidá křivku do roviny, v rozsazích x a y, s osami a barvou z ovládacího panelu.</translation>
    </message>
    <message>
        <source>t from</source>
        <translation>t od</translation>
    </message>
    <message>
        <source>t to</source>
        <translation>t do</translation>
    </message>
    <message>
        <source>Number of Segments</source>
        <translation>Počet úseků</translation>
    </message>
    <message>
        <source>Parametric Curve…</source>
        <translation>Parametrická křivka…</translation>
    </message>
    <message>
        <source>Polar Curve…</source>
        <translation>Polární křivka…</translation>
    </message>
    <message>
        <source>Implicit Curve</source>
        <translation>Implicitní křivka</translation>
    </message>
    <message>
        <source>The relation: two sides in x and y with =, &lt;, &lt;=, &gt; or &gt;= between them (x^2+y^2=4, y&lt;sin(x), 1&lt;x^2+y^2&lt;4), in the language of f(x) with y as a second variable. Every pixel is proved on, off or left unknown.</source>
        <translation>Relace: dvě strany v x a y a mezi nimi =, &lt;, &lt;=, &gt; nebo &gt;= (x^2+y^2=4, y&lt;sin(x), 1&lt;x^2+y^2&lt;4), v jazyce f(x) s y jako druhou proměnnou. Každý pixel je dokázán jako zapnutý, vypnutý, nebo zůstane neznámý.</translation>
    </message>
    <message>
        <source>Relation</source>
        <translation>Relace</translation>
    </message>
    <message>
        <source>Implicit Curve…</source>
        <translation>Implicitní křivka…</translation>
    </message>
</context>
<context>
    <name>TDraw2D</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Soubor</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Úpr&amp;avy</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Zobrazení</translation>
    </message>
    <message>
        <source>&amp;Curves</source>
        <translation>&amp;Křivky</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Nápověda</translation>
    </message>
</context>
<context>
    <name>TEdit</name>
    <message>
        <source>%1… (%2 characters)</source>
        <translation>%1… (%2 znaků)</translation>
    </message>
    <message>
        <source>A long text, shown by its beginning: Draw and sessions read it whole. Typing, Delete or Paste replaces it whole; Ctrl+Z brings it back; Ctrl+C copies it whole.</source>
        <translation>Dlouhý text, zobrazený svým začátkem: kreslení a relace jej čtou celý. Psaní, Delete nebo vložení jej nahradí celý; Ctrl+Z jej vrátí; Ctrl+C jej zkopíruje celý.</translation>
    </message>
</context>
<context>
    <name>TGraphFiles</name>
    <message>
        <source>drawing the picture was cancelled, so nothing was written</source>
        <translation>kreslení obrázku bylo zrušeno, a tak nebylo nic zapsáno</translation>
    </message>
</context>
<context>
    <name>TGraphPicture</name>
    <message>
        <source>Points</source>
        <translation>Body</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… a %n další</numerusform>
            <numerusform>… a %n další</numerusform>
            <numerusform>… a %n dalších</numerusform>
        </translation>
    </message>
    <message>
        <source>The view cannot be drawn: each of its ranges must run from a smaller number to a larger one, neither too narrow for its pixels to be told apart nor too wide for the numbers.</source>
        <translation>Pohled nelze vykreslit: každý jeho rozsah musí vést od menšího čísla k většímu a nesmí být ani tak úzký, že by se jeho pixely nedaly rozlišit, ani příliš široký pro čísla.</translation>
    </message>
    <message>
        <source>The x axis is logarithmic: its range must lie wholly above 0.</source>
        <translation>Osa x je logaritmická: celý její rozsah musí ležet nad 0.</translation>
    </message>
    <message>
        <source>The y axis is logarithmic: its range must lie wholly above 0.</source>
        <translation>Osa y je logaritmická: celý její rozsah musí ležet nad 0.</translation>
    </message>
</context>
<context>
    <name>TGraphPlot</name>
    <message>
        <source>Plot</source>
        <translation>Graf</translation>
    </message>
</context>
<context>
    <name>TGraphRowWidget</name>
    <message>
        <source>Shown</source>
        <translation>Zobrazeno</translation>
    </message>
    <message>
        <source>Colour…</source>
        <translation>Barva…</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Barva</translation>
    </message>
    <message>
        <source>y = …, f(x) = …, a = 2, (x, y), x² + y² = 4</source>
        <translation>y = …, f(x) = …, a = 2, (x, y), x² + y² = 4</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Řádek</translation>
    </message>
    <message>
        <source>Width, style, domain, duplicate, move, delete</source>
        <translation>Šířka, styl, definiční obor, zdvojit, přesunout, smazat</translation>
    </message>
    <message>
        <source>Row menu</source>
        <translation>Nabídka řádku</translation>
    </message>
    <message>
        <source>The slider&apos;s start</source>
        <translation>Začátek posuvníku</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>Posuvník</translation>
    </message>
    <message>
        <source>The slider&apos;s end</source>
        <translation>Konec posuvníku</translation>
    </message>
    <message>
        <source>The slider&apos;s step</source>
        <translation>Krok posuvníku</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Přehrát</translation>
    </message>
    <message>
        <source>step</source>
        <translation>krok</translation>
    </message>
    <message>
        <source>t from</source>
        <translation>t od</translation>
    </message>
    <message>
        <source>t to</source>
        <translation>t do</translation>
    </message>
    <message>
        <source>to</source>
        <translation>do</translation>
    </message>
    <message>
        <source>Drawn from x =</source>
        <translation>Kreslit od x =</translation>
    </message>
    <message>
        <source>Drawn to x =</source>
        <translation>Kreslit do x =</translation>
    </message>
    <message>
        <source>x from</source>
        <translation>x od</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Zastavit</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Šířka</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Styl</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Plná</translation>
    </message>
    <message>
        <source>Dashed</source>
        <translation>Čárkovaná</translation>
    </message>
    <message>
        <source>Dotted</source>
        <translation>Tečkovaná</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Definiční obor</translation>
    </message>
    <message>
        <source>Label the Points</source>
        <translation>Popsat body</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Zdvojit</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Posunout nahoru</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Posunout dolů</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
</context>
<context>
    <name>TGraphRows</name>
    <message>
        <source>The domain&apos;s start: %1</source>
        <translation>Začátek definičního oboru: %1</translation>
    </message>
    <message>
        <source>The domain&apos;s end: %1</source>
        <translation>Konec definičního oboru: %1</translation>
    </message>
    <message>
        <source>The slider&apos;s start: %1</source>
        <translation>Začátek posuvníku: %1</translation>
    </message>
    <message>
        <source>The slider&apos;s end: %1</source>
        <translation>Konec posuvníku: %1</translation>
    </message>
    <message>
        <source>The slider&apos;s step: %1</source>
        <translation>Krok posuvníku: %1</translation>
    </message>
    <message>
        <source>The slider&apos;s step must be larger than 0</source>
        <translation>Krok posuvníku musí být větší než 0</translation>
    </message>
    <message>
        <source>The end of t: %1</source>
        <translation>Konec t: %1</translation>
    </message>
    <message>
        <source>The start of t: %1</source>
        <translation>Začátek t: %1</translation>
    </message>
    <message>
        <source>A point&apos;s coordinates are numbers: %1 reads x</source>
        <translation>Souřadnice bodu jsou čísla: %1 obsahuje x</translation>
    </message>
    <message>
        <source>%1 is not defined</source>
        <translation>%1 není definováno</translation>
    </message>
    <message>
        <source>a number is wanted here, not %1</source>
        <translation>zde se čeká číslo, ne %1</translation>
    </message>
    <message>
        <source>x from</source>
        <translation>x od</translation>
    </message>
    <message>
        <source>x to</source>
        <translation>x do</translation>
    </message>
    <message>
        <source>y from</source>
        <translation>y od</translation>
    </message>
    <message>
        <source>y to</source>
        <translation>y do</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Each range must run from a smaller number to a larger</source>
        <translation>Každý rozsah musí vést od menšího čísla k většímu</translation>
    </message>
    <message>
        <source>The view is too narrow or too wide to be drawn</source>
        <translation>Pohled je příliš úzký nebo příliš široký, než aby se dal nakreslit</translation>
    </message>
    <message>
        <source>no area: %1</source>
        <translation>plocha není: %1</translation>
    </message>
</context>
<context>
    <name>TGraphWindow</name>
    <message>
        <source>A number or an expression: 2pi, -pi/2, 1e3</source>
        <translation>Číslo nebo výraz: 2pi, -pi/2, 1e3</translation>
    </message>
    <message>
        <source>&amp;x from</source>
        <translation>&amp;x od</translation>
    </message>
    <message>
        <source>x from</source>
        <translation>x od</translation>
    </message>
    <message>
        <source>to</source>
        <translation>do</translation>
    </message>
    <message>
        <source>x to</source>
        <translation>x do</translation>
    </message>
    <message>
        <source>&amp;y from</source>
        <translation>&amp;y od</translation>
    </message>
    <message>
        <source>y from</source>
        <translation>y od</translation>
    </message>
    <message>
        <source>y to</source>
        <translation>y do</translation>
    </message>
    <message>
        <source>New Graph</source>
        <translation>Nový graf</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Otevřít…</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložit</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Uložit jako…</translation>
    </message>
    <message>
        <source>Restore Last Graph</source>
        <translation>Obnovit poslední graf</translation>
    </message>
    <message>
        <source>Save Image…</source>
        <translation>Uložit obrázek…</translation>
    </message>
    <message>
        <source>Save Image at a Size…</source>
        <translation>Uložit obrázek ve velikosti…</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Kopírovat obrázek</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Tisk…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Zpět</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Znovu</translation>
    </message>
    <message>
        <source>New Row</source>
        <translation>Nový řádek</translation>
    </message>
    <message>
        <source>Duplicate Row</source>
        <translation>Zdvojit řádek</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>Smazat řádek</translation>
    </message>
    <message>
        <source>Move Row Up</source>
        <translation>Posunout řádek nahoru</translation>
    </message>
    <message>
        <source>Move Row Down</source>
        <translation>Posunout řádek dolů</translation>
    </message>
    <message>
        <source>Remove Areas and Tangents</source>
        <translation>Odebrat plochy a tečny</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Předvolby…</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Přiblížit</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Oddálit</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Výchozí pohled</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Mřížka</translation>
    </message>
    <message>
        <source>Minor Grid Lines</source>
        <translation>Jemná mřížka</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>Osy</translation>
    </message>
    <message>
        <source>Equal Scale</source>
        <translation>Stejné měřítko</translation>
    </message>
    <message>
        <source>Multiples of π on x</source>
        <translation>Násobky π na ose x</translation>
    </message>
    <message>
        <source>Multiples of π on y</source>
        <translation>Násobky π na ose y</translation>
    </message>
    <message>
        <source>Smooth Lines</source>
        <translation>Vyhlazené čáry</translation>
    </message>
    <message>
        <source>Angles in Degrees</source>
        <translation>Úhly ve stupních</translation>
    </message>
    <message>
        <source>No Legend</source>
        <translation>Bez legendy</translation>
    </message>
    <message>
        <source>Legend Top Left</source>
        <translation>Legenda vlevo nahoře</translation>
    </message>
    <message>
        <source>Legend Top Right</source>
        <translation>Legenda vpravo nahoře</translation>
    </message>
    <message>
        <source>Legend Bottom Left</source>
        <translation>Legenda vlevo dole</translation>
    </message>
    <message>
        <source>Legend Bottom Right</source>
        <translation>Legenda vpravo dole</translation>
    </message>
    <message>
        <source>Trace</source>
        <translation>Sledovat</translation>
    </message>
    <message>
        <source>Points of Interest</source>
        <translation>Význačné body</translation>
    </message>
    <message>
        <source>Tangent</source>
        <translation>Tečna</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Plocha</translation>
    </message>
    <message>
        <source>The pointer follows the chosen curve and shows (x, f(x))</source>
        <translation>Ukazatel sleduje zvolenou křivku a ukazuje (x, f(x))</translation>
    </message>
    <message>
        <source>Zeros, extrema and intersections as dots, with what is proved</source>
        <translation>Nulové body, extrémy a průsečíky jako tečky, s tím, co je dokázáno</translation>
    </message>
    <message>
        <source>Click a curve to add its tangent there</source>
        <translation>Klepnutím na křivku přidáte její tečnu v tom místě</translation>
    </message>
    <message>
        <source>Drag along a curve for the area under it; with Shift, between the two nearest curves</source>
        <translation>Tažením podél křivky získáte plochu pod ní; se Shiftem mezi dvěma nejbližšími křivkami</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Soubor</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Úpr&amp;avy</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Zobrazení</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Nástroje</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Nástroje</translation>
    </message>
    <message>
        <source>Drawing was cancelled: the picture is unfinished.</source>
        <translation>Kreslení bylo zrušeno: obrázek není dokončen.</translation>
    </message>
    <message>
        <source>New graph</source>
        <translation>Nový graf</translation>
    </message>
    <message>
        <source>%1%2 — graph2d</source>
        <translation>%1%2 — graph2d</translation>
    </message>
    <message>
        <source>Proved: every one in sight is shown.</source>
        <translation>Dokázáno: jsou ukázány všechny v zobrazené oblasti.</translation>
    </message>
    <message numerus="yes">
        <source>Not decided in %n interval(s) in sight.</source>
        <translation>
            <numerusform>Nerozhodnuto v %n intervalu v zobrazené oblasti.</numerusform>
            <numerusform>Nerozhodnuto ve %n intervalech v zobrazené oblasti.</numerusform>
            <numerusform>Nerozhodnuto v %n intervalech v zobrazené oblasti.</numerusform>
        </translation>
    </message>
    <message>
        <source>Not proved.</source>
        <translation>Nedokázáno.</translation>
    </message>
    <message>
        <source>Zero of %1</source>
        <translation>Nulový bod %1</translation>
    </message>
    <message>
        <source>Minimum of %1</source>
        <translation>Minimum %1</translation>
    </message>
    <message>
        <source>Maximum of %1</source>
        <translation>Maximum %1</translation>
    </message>
    <message>
        <source>%1 meets %2</source>
        <translation>%1 protíná %2</translation>
    </message>
    <message>
        <source>%1 at x = 0</source>
        <translation>%1 v x = 0</translation>
    </message>
    <message>
        <source>Cannot save the graph to “%1”: %2.</source>
        <translation>Graf nelze uložit do „%1“: %2.</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n row(s), last %2</source>
        <translation>
            <numerusform>%1, %n řádek, naposledy %2</numerusform>
            <numerusform>%1, %n řádky, naposledy %2</numerusform>
            <numerusform>%1, %n řádků, naposledy %2</numerusform>
        </translation>
    </message>
    <message>
        <source>The graph of an earlier run was kept: File &gt; Restore Last Graph brings it back.</source>
        <translation>Graf dřívějšího běhu byl zachován: Soubor &gt; Obnovit poslední graf jej vrátí.</translation>
    </message>
    <message>
        <source>The graph cannot be kept in the autosave “%1”: %2.</source>
        <translation>Graf nelze průběžně ukládat do „%1“: %2.</translation>
    </message>
    <message>
        <source>The graph has changes that no file holds. Save them before the window closes?</source>
        <translation>Graf obsahuje změny, které nejsou v žádném souboru. Uložit je, než se okno zavře?</translation>
    </message>
    <message>
        <source>The graph could not be kept in %1: %2.</source>
        <translation>Graf nebylo možné uchovat v %1: %2.</translation>
    </message>
    <message>
        <source>Cannot save the image to %1: %2</source>
        <translation>Obrázek nelze uložit do %1: %2</translation>
    </message>
    <message>
        <source>Start with a graph window</source>
        <translation>Začínat pracovní plochou grafu</translation>
    </message>
    <message>
        <source>Ask before work that no file holds is closed</source>
        <translation>Ptát se před zavřením práce, která není v žádném souboru</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Předvolby</translation>
    </message>
    <message>
        <source>axis &amp;names</source>
        <translation>&amp;názvy os</translation>
    </message>
    <message>
        <source>The x axis&apos; name</source>
        <translation>Název osy x</translation>
    </message>
    <message>
        <source>and</source>
        <translation>a</translation>
    </message>
    <message>
        <source>The y axis&apos; name</source>
        <translation>Název osy y</translation>
    </message>
    <message>
        <source>Logarithmic x</source>
        <translation>Logaritmická osa x</translation>
    </message>
    <message>
        <source>Logarithmic y</source>
        <translation>Logaritmická osa y</translation>
    </message>
</context>
<context>
    <name>THistoryControls</name>
    <message>
        <source>Undo</source>
        <translation>Zpět</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Znovu</translation>
    </message>
    <message>
        <source>Curves…</source>
        <translation>Křivky…</translation>
    </message>
    <message>
        <source>Open Session…</source>
        <translation>Otevřít relaci…</translation>
    </message>
    <message>
        <source>Save Session…</source>
        <translation>Uložit relaci…</translation>
    </message>
    <message>
        <source>Restore Last Session</source>
        <translation>Obnovit poslední relaci</translation>
    </message>
    <message>
        <source>Restore Replaced Work</source>
        <translation>Obnovit nahrazenou práci</translation>
    </message>
    <message>
        <source>The current history has changes that no session file holds. Save them before it is replaced?</source>
        <translation>Současná historie obsahuje změny, které nejsou uloženy v žádném souboru relace. Uložit je, než bude nahrazena?</translation>
    </message>
    <message>
        <source>The replaced work could not be kept in %1: %2.</source>
        <translation>Nahrazenou práci nebylo možné uchovat v %1: %2.</translation>
    </message>
    <message>
        <source>Cannot save the session to “%1”: %2.</source>
        <translation>Soubor „%1“ nelze uložit: %2.</translation>
    </message>
    <message>
        <source>The autosave of an earlier session cannot be read, so it was moved aside to „%1“: %2</source>
        <translation>Automaticky uloženou dřívější relaci nelze přečíst, proto byla přesunuta stranou do „%1“: %2</translation>
    </message>
    <message>
        <source>The autosave of an earlier session cannot be read, nor moved aside (%1): %2</source>
        <translation>Automaticky uloženou dřívější relaci nelze přečíst ani přesunout stranou (%1): %2</translation>
    </message>
    <message>
        <source>No autosave is kept: all %1 autosaves are held by other instances of graph2d or hold earlier sessions.</source>
        <translation>Automatické ukládání neprobíhá: všech %1 automatických uložení drží jiné spuštěné instance programu graph2d nebo obsahují dřívější relace.</translation>
    </message>
    <message>
        <source>The history cannot be kept in the autosave “%1”: %2.</source>
        <translation>Historii nelze průběžně ukládat do „%1“: %2.</translation>
    </message>
    <message>
        <source>All %1 autosaves hold work, so the work of an earlier session was kept in „%2“, which Open Session… opens.</source>
        <translation>Všech %1 automatických uložení obsahuje práci, proto byla práce dřívější relace uložena do „%2“, kterou otevře Otevřít relaci….</translation>
    </message>
    <message>
        <source>The work of the last run (%1) was kept: File &gt; Restore Last Session brings it back.</source>
        <translation>Práce posledního běhu (%1) byla zachována: Soubor &gt; Obnovit poslední relaci ji vrátí.</translation>
    </message>
    <message numerus="yes">
        <source>The work of %n earlier run(s) was kept: File &gt; Restore Last Session brings it back.</source>
        <translation>
            <numerusform>Práce %n dřívějšího běhu byla zachována: Soubor &gt; Obnovit poslední relaci ji vrátí.</numerusform>
            <numerusform>Práce %n dřívějších běhů byla zachována: Soubor &gt; Obnovit poslední relaci ji vrátí.</numerusform>
            <numerusform>Práce %n dřívějších běhů byla zachována: Soubor &gt; Obnovit poslední relaci ji vrátí.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n step(s)</source>
        <translation>
            <numerusform>%n krok</numerusform>
            <numerusform>%n kroky</numerusform>
            <numerusform>%n kroků</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, %2, last %3</source>
        <translation>%1, %2, naposledy %3</translation>
    </message>
    <message>
        <source>The current history has changes that no session file holds. Save them before the program ends?</source>
        <translation>Současná historie obsahuje změny, které nejsou v žádném souboru relace. Uložit je před ukončením programu?</translation>
    </message>
    <message>
        <source>“%1” holds a graph workspace, which opens in a graph window.</source>
        <translation>„%1“ obsahuje pracovní plochu grafu, která se otevírá v okně pracovní plochy.</translation>
    </message>
</context>
<context>
    <name>TParametersWindow</name>
    <message>
        <source>The minimum, the maximum and the step must be numbers, with &quot;.&quot; as the decimal point.</source>
        <translation>Minimum, maximum a krok musí být čísla s desetinnou tečkou &quot;.&quot;.</translation>
    </message>
    <message>
        <source>The minimum must be below the maximum.</source>
        <translation>Minimum musí být menší než maximum.</translation>
    </message>
    <message>
        <source>The step must be above 0 and at most a million steps must lie between the minimum and the maximum.</source>
        <translation>Krok musí být větší než 0 a mezi minimem a maximem smí ležet nejvýše milion kroků.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parametry</translation>
    </message>
    <message>
        <source>The page&apos;s expressions use no parameter. The letters k, n, r, s, t, y and z are parameters (t only in y = f(x)): type one into an expression, as in sin(k*x), and press Draw.</source>
        <translation>Výrazy stránky nepoužívají žádný parametr. Písmena k, n, r, s, t, y a z jsou parametry (t jen v y = f(x)): napište některé do výrazu, například sin(k*x), a stiskněte Draw.</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Hodnota</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Krok</translation>
    </message>
    <message>
        <source>The value every Draw reads for this letter, with &quot;.&quot; as the decimal point; Enter makes it the page&apos;s (Undo takes it back). Empty is 0.</source>
        <translation>Hodnota, kterou pro toto písmeno čte každé kreslení, s desetinnou tečkou &quot;.&quot;; Enter ji předá stránce (Zpět ji vezme zpět). Prázdné pole je 0.</translation>
    </message>
    <message>
        <source>The slider&apos;s range and step, with &quot;.&quot; as the decimal point; Enter applies them. The value does not change.</source>
        <translation>Rozsah a krok posuvníku, s desetinnou tečkou &quot;.&quot;; Enter je použije. Hodnota se nemění.</translation>
    </message>
    <message>
        <source>Drag to watch the page follow the value; where it is let go, the value becomes the page&apos;s, as one step of the history.</source>
        <translation>Táhněte a stránka bude hodnotu sledovat; kde posuvník pustíte, tam se hodnota stane hodnotou stránky, jako jeden krok historie.</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Přehrát</translation>
    </message>
    <message>
        <source>Move the slider across its range and back until stopped; the value where it stops becomes the page&apos;s.</source>
        <translation>Posouvá posuvník přes celý rozsah a zpět, dokud jej nezastavíte; hodnota, na které se zastaví, se stane hodnotou stránky.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number (&quot;.&quot; is the decimal point); the value stays %3.</source>
        <translation>%1: &quot;%2&quot; není číslo (desetinná tečka je &quot;.&quot;); hodnota zůstává %3.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Zastavit</translation>
    </message>
    <message>
        <source>Parameters…</source>
        <translation>Parametry…</translation>
    </message>
</context>
<context>
    <name>TPlotView</name>
    <message>
        <source>1 curve ended early in this view</source>
        <translation>V tomto pohledu skončila 1 křivka předčasně</translation>
    </message>
    <message numerus="yes">
        <source>%n curves ended early in this view</source>
        <translation>
            <numerusform>V tomto pohledu skončila %n křivka předčasně</numerusform>
            <numerusform>V tomto pohledu skončily %n křivky předčasně</numerusform>
            <numerusform>V tomto pohledu skončilo %n křivek předčasně</numerusform>
        </translation>
    </message>
    <message>
        <source>View refused: beyond the range of numbers</source>
        <translation>Pohled odmítnut: mimo rozsah čísel</translation>
    </message>
    <message>
        <source>View refused: the bounds would meet</source>
        <translation>Pohled odmítnut: meze by splynuly</translation>
    </message>
    <message>
        <source>View refused: too narrow to sample</source>
        <translation>Pohled odmítnut: příliš úzký pro vzorkování</translation>
    </message>
    <message>
        <source>View refused: the axis ticks would crowd</source>
        <translation>Pohled odmítnut: značky na osách by se slily</translation>
    </message>
    <message>
        <source>View refused: beyond the pixel range</source>
        <translation>Pohled odmítnut: mimo rozsah pixelů</translation>
    </message>
    <message>
        <source>Redrawing stopped in curve %1; the curves after it are not drawn</source>
        <translation>Překreslení se zastavilo v křivce %1; křivky po ní nejsou nakresleny</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Přiblížit</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Oddálit</translation>
    </message>
    <message>
        <source>Pan Left</source>
        <translation>Posunout doleva</translation>
    </message>
    <message>
        <source>Pan Right</source>
        <translation>Posunout doprava</translation>
    </message>
    <message>
        <source>Pan Up</source>
        <translation>Posunout nahoru</translation>
    </message>
    <message>
        <source>Pan Down</source>
        <translation>Posunout dolů</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Výchozí pohled</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zpět na předchozí pohled</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vpřed na další pohled</translation>
    </message>
</context>
<context>
    <name>TQtDialogService</name>
    <message>
        <source>Save Image</source>
        <translation>Uložit obrázek</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>Obrázky PNG (*.png)</translation>
    </message>
    <message>
        <source>Open Session</source>
        <translation>Otevřít relaci</translation>
    </message>
    <message>
        <source>graph2d sessions (*.graph2d);;All files (*)</source>
        <translation>Relace graph2d (*.graph2d);;Všechny soubory (*)</translation>
    </message>
    <message>
        <source>Save Session</source>
        <translation>Uložit relaci</translation>
    </message>
    <message>
        <source>graph2d sessions (*.graph2d)</source>
        <translation>Relace graph2d (*.graph2d)</translation>
    </message>
    <message>
        <source>Save Table of Values</source>
        <translation>Uložit tabulku hodnot</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Soubory CSV (*.csv)</translation>
    </message>
    <message>
        <source>Unsaved work</source>
        <translation>Neuložená práce</translation>
    </message>
    <message>
        <source>SVG pictures (*.svg)</source>
        <translation>Obrázky SVG (*.svg)</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Dokumenty PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Tisk</translation>
    </message>
    <message>
        <source>True scale: 1 unit =</source>
        <translation>Skutečné měřítko: 1 jednotka =</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>LaTeX (pgfplots) (*.tex)</source>
        <translation>LaTeX (pgfplots) (*.tex)</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Nadpis:</translation>
    </message>
    <message>
        <source>List of curves</source>
        <translation>Seznam křivek</translation>
    </message>
    <message>
        <source>Image Size</source>
        <translation>Velikost obrázku</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Šířka:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Výška:</translation>
    </message>
</context>
<context>
    <name>TQtProgressService</name>
    <message>
        <source>Draw %1 of %2: %3 of %4 samples done</source>
        <translation>Kreslení %1 z %2: hotovo %3 z %4 bodů</translation>
    </message>
    <message>
        <source>Drawing</source>
        <translation>Kreslení</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>%1 of %2 samples done</source>
        <translation>hotovo %1 z %2 bodů</translation>
    </message>
</context>
<context>
    <name>TRelation</name>
    <message>
        <source>The relation is empty: write two sides with =, &lt;, &lt;=, &gt; or &gt;= between them</source>
        <translation>Relace je prázdná: napište dvě strany a mezi ně =, &lt;, &lt;=, &gt; nebo &gt;=</translation>
    </message>
    <message>
        <source>No =, &lt;, &lt;=, &gt; or &gt;= outside brackets in «%1»</source>
        <translation>V «%1» není mimo závorky =, &lt;, &lt;=, &gt; ani &gt;=</translation>
    </message>
    <message>
        <source>Nothing before %1</source>
        <translation>Před %1 nic není</translation>
    </message>
    <message>
        <source>Nothing after %1</source>
        <translation>Za %1 nic není</translation>
    </message>
    <message>
        <source>Nothing between %1 and %2</source>
        <translation>Mezi %1 a %2 nic není</translation>
    </message>
    <message>
        <source>= cannot stand in a chain (here beside %1): draw each relation on its own</source>
        <translation>= nemůže stát v řetězci (zde vedle %1): nakreslete každou relaci zvlášť</translation>
    </message>
    <message>
        <source>The signs of a chain must point one way: %1 and %2</source>
        <translation>Znaménka řetězce musí mířit jedním směrem: %1 a %2</translation>
    </message>
    <message>
        <source>A chain of %1 signs: at most %2 can be drawn</source>
        <translation>Řetězec o %1 znaménkách: nakreslit lze nejvýše %2</translation>
    </message>
    <message>
        <source>The side «%1»: %2</source>
        <translation>Strana «%1»: %2</translation>
    </message>
    <message>
        <source>The side «%1» holds an operation that cannot be evaluated on intervals</source>
        <translation>Strana «%1» obsahuje operaci, kterou nelze vyčíslit na intervalech</translation>
    </message>
</context>
<context>
    <name>TSampler</name>
    <message>
        <source>x is not a variable of this curve: write its expressions in t</source>
        <translation>x není proměnnou této křivky: pište její výrazy v t</translation>
    </message>
</context>
<context>
    <name>TStandard</name>
    <message>
        <source>The argument is outside the function&apos;s domain</source>
        <translation>Argument je mimo definiční obor funkce</translation>
    </message>
    <message>
        <source>No value here</source>
        <translation>Zde nemá hodnotu</translation>
    </message>
    <message>
        <source>In the definition of %1: %2</source>
        <translation>V definici %1: %2</translation>
    </message>
    <message>
        <source>The expression is empty</source>
        <translation>Výraz je prázdný</translation>
    </message>
    <message>
        <source>Unknown character ‘%1’ at %2</source>
        <translation>Neznámý znak „%1“ na pozici %2</translation>
    </message>
    <message>
        <source>Unknown word ‘%1’ at %2: write %3</source>
        <translation>Neznámé slovo „%1“ na pozici %2: napište %3</translation>
    </message>
    <message>
        <source>Unknown word ‘%1’ at %2: write a piecewise definition as {x &lt; 0: -x, x ≥ 0: x^2}</source>
        <translation>Neznámé slovo „%1“ na pozici %2: funkci definovanou po částech napište jako {x &lt; 0: -x, x ≥ 0: x^2}</translation>
    </message>
    <message>
        <source>‘%1’ at %2 is no number</source>
        <translation>„%1“ na pozici %2 není číslo</translation>
    </message>
    <message>
        <source>The number ‘%1’ at %2 is too large</source>
        <translation>Číslo „%1“ na pozici %2 je příliš velké</translation>
    </message>
    <message>
        <source>Two numbers side by side at %1: write %2 for their product, or leave out the space</source>
        <translation>Dvě čísla vedle sebe na pozici %1: pro jejich součin napište %2, nebo vynechte mezeru</translation>
    </message>
    <message>
        <source>A number after ‘%1’ at %2: write the number first for a product (2x), or ^ for a power (x^2)</source>
        <translation>Číslo za „%1“ na pozici %2: pro součin napište číslo napřed (2x), pro mocninu ^ (x^2)</translation>
    </message>
    <message>
        <source>Missing ‘%1’ for the ‘%2’ at %3</source>
        <translation>Chybí „%1“ k „%2“ na pozici %3</translation>
    </message>
    <message>
        <source>‘%1’ at %2 has no ‘%3’ before it</source>
        <translation>Před „%1“ na pozici %2 chybí „%3“</translation>
    </message>
    <message>
        <source>Empty brackets at %1</source>
        <translation>Prázdné závorky na pozici %1</translation>
    </message>
    <message>
        <source>Something is missing after ‘%1’ at %2</source>
        <translation>Za „%1“ na pozici %2 něco chybí</translation>
    </message>
    <message>
        <source>Something is missing at the end</source>
        <translation>Na konci něco chybí</translation>
    </message>
    <message>
        <source>Unexpected ‘%1’ at %2</source>
        <translation>Nečekané „%1“ na pozici %2</translation>
    </message>
    <message>
        <source>A comma at %1 separates the arguments of a function: write %2 for a decimal number</source>
        <translation>Čárka na pozici %1 odděluje argumenty funkce: desetinné číslo napište jako %2</translation>
    </message>
    <message>
        <source>Missing ‘|’ for the ‘|’ at %1</source>
        <translation>Chybí „|“ k „|“ na pozici %1</translation>
    </message>
    <message>
        <source>%1 at %2 needs an argument: write %1 x or %1(x)</source>
        <translation>%1 na pozici %2 potřebuje argument: napište %1 x nebo %1(x)</translation>
    </message>
    <message>
        <source>%1 at %2 takes %3 arguments, not %4</source>
        <translation>Počet argumentů funkce %1 na pozici %2 má být %3, ne %4</translation>
    </message>
    <message>
        <source>%1 at %2 takes one argument, not %3</source>
        <translation>Funkce %1 na pozici %2 má jeden argument, ne %3</translation>
    </message>
    <message>
        <source>%1 at %2 takes its arguments in brackets: %1(%3)</source>
        <translation>Funkce %1 na pozici %2 má argumenty v závorkách: %1(%3)</translation>
    </message>
    <message>
        <source>%1^-1 at %2 would be read as 1/%1: write a%1 x for the inverse function</source>
        <translation>%1^-1 na pozici %2 by znamenalo 1/%1: inverzní funkci napište a%1 x</translation>
    </message>
    <message>
        <source>The power of %1 at %2 must be a number: write (%1 x)^n</source>
        <translation>Mocnina u %1 na pozici %2 musí být číslo: napište (%1 x)^n</translation>
    </message>
    <message>
        <source>%1 is a condition, not a value: use it in a piecewise definition {%1: …}</source>
        <translation>%1 je podmínka, ne hodnota: použijte ji v definici po částech {%1: …}</translation>
    </message>
    <message>
        <source>%1 is a value, not a condition: compare it, as in %1 &gt; 0</source>
        <translation>%1 je hodnota, ne podmínka: porovnejte ji, třeba %1 &gt; 0</translation>
    </message>
    <message>
        <source>Empty braces at %1</source>
        <translation>Prázdné složené závorky na pozici %1</translation>
    </message>
    <message>
        <source>The left side of ‘=’ at %1 must be y, a name, or a name with its letter, as in f(x)</source>
        <translation>Na levé straně „=“ na pozici %1 musí být y, jméno, nebo jméno s písmenem proměnné, třeba f(x)</translation>
    </message>
    <message>
        <source>Nothing after ‘=’ at %1</source>
        <translation>Za „=“ na pozici %1 nic není</translation>
    </message>
    <message>
        <source>A second ‘=’ at %1: compare inside a piecewise definition, as in {x = 0: 1, 0}</source>
        <translation>Druhé „=“ na pozici %1: porovnávejte uvnitř definice po částech, třeba {x = 0: 1, 0}</translation>
    </message>
    <message>
        <source>%1 = … is not a function of %1: write y = … or f(%1) = …</source>
        <translation>%1 = … není funkce proměnné %1: napište y = … nebo f(%1) = …</translation>
    </message>
    <message>
        <source>%1 is a word of the notation and cannot be defined</source>
        <translation>%1 je slovo zápisu a nelze je definovat</translation>
    </message>
    <message>
        <source>%1 at %2 is not a variable here: the variable is %3</source>
        <translation>%1 na pozici %2 tu není proměnná: proměnná je %3</translation>
    </message>
    <message>
        <source>The constant %1 cannot depend on %2: write %1(%2) = … for a function</source>
        <translation>Konstanta %1 nemůže záviset na %2: funkci napište %1(%2) = …</translation>
    </message>
    <message>
        <source>%1 at %2 is a function: write %1(x)</source>
        <translation>%1 na pozici %2 je funkce: napište %1(x)</translation>
    </message>
    <message>
        <source>%1 at %2 is not defined: define %1(x) = … to use its derivative</source>
        <translation>%1 na pozici %2 není definováno: pro derivaci definujte %1(x) = …</translation>
    </message>
    <message>
        <source>%1 at %2 is defined more than once</source>
        <translation>%1 na pozici %2 je definováno víckrát</translation>
    </message>
    <message>
        <source>%1 is defined through itself: %2</source>
        <translation>%1 je definováno samo sebou: %2</translation>
    </message>
    <message>
        <source>%1 at %2 is a constant: only a function has a derivative</source>
        <translation>%1 na pozici %2 je konstanta: derivaci má jen funkce</translation>
    </message>
    <message>
        <source>Only a defined function has a derivative here: define f(x) = %1(x) and write f&apos;(x)</source>
        <translation>Derivaci tu má jen definovaná funkce: definujte f(x) = %1(x) a napište f&apos;(x)</translation>
    </message>
    <message>
        <source>The derivative of %1 at %2 cannot be formed</source>
        <translation>Derivaci %1 na pozici %2 nelze vytvořit</translation>
    </message>
    <message>
        <source>The expression is too long to compile: it needs more than 255 steps</source>
        <translation>Výraz je příliš dlouhý: potřeboval by víc než 255 kroků</translation>
    </message>
    <message>
        <source>%1 is defined for %2 &gt; 0 only (%2 = %3)</source>
        <translation>Funkce %1 je definována jen pro %2 &gt; 0 (%2 = %3)</translation>
    </message>
    <message>
        <source>%1 is defined for %2 &gt; 0 only (%2 = %3, too close to 0)</source>
        <translation>Funkce %1 je definována jen pro %2 &gt; 0 (%2 = %3, příliš blízko 0)</translation>
    </message>
    <message>
        <source>%1 is defined for %2 ≥ 0 only (%2 = %3)</source>
        <translation>Funkce %1 je definována jen pro %2 ≥ 0 (%2 = %3)</translation>
    </message>
    <message>
        <source>%1 is defined for -1 ≤ %2 ≤ 1 only (%2 = %3)</source>
        <translation>Funkce %1 je definována jen pro -1 ≤ %2 ≤ 1 (%2 = %3)</translation>
    </message>
    <message>
        <source>%1 is defined for -1 &lt; %2 &lt; 1 only (%2 = %3)</source>
        <translation>Funkce %1 je definována jen pro -1 &lt; %2 &lt; 1 (%2 = %3)</translation>
    </message>
    <message>
        <source>%1 is defined for %2 ≥ 1 only (%2 = %3)</source>
        <translation>Funkce %1 je definována jen pro %2 ≥ 1 (%2 = %3)</translation>
    </message>
    <message>
        <source>%1 is not defined at 0 and the negative whole numbers (%2 = %3)</source>
        <translation>Funkce %1 není definována v 0 a v záporných celých číslech (%2 = %3)</translation>
    </message>
    <message>
        <source>%1! is not defined for the negative whole numbers (%1 = %2)</source>
        <translation>%1! není definován pro záporná celá čísla (%1 = %2)</translation>
    </message>
    <message>
        <source>%1 is not defined at %2 = %3, where the cosine is 0</source>
        <translation>Funkce %1 není definována v %2 = %3, kde je kosinus 0</translation>
    </message>
    <message>
        <source>Division by zero: %1 = %2</source>
        <translation>Dělení nulou: %1 = %2</translation>
    </message>
    <message>
        <source>Division by zero: %1 = %2, too close to 0</source>
        <translation>Dělení nulou: %1 = %2, příliš blízko 0</translation>
    </message>
    <message>
        <source>A power with the exponent %1 needs a base &gt; 0 (%2 = %3): write root(n, x) for a root of a negative number</source>
        <translation>Mocnina s exponentem %1 potřebuje základ &gt; 0 (%2 = %3): odmocninu záporného čísla napište root(n, x)</translation>
    </message>
    <message>
        <source>0 has no negative power (%1 = %2, exponent %3)</source>
        <translation>0 nemá zápornou mocninu (%1 = %2, exponent %3)</translation>
    </message>
    <message>
        <source>root(n, x) needs a whole number n ≥ 1 (n = %1)</source>
        <translation>root(n, x) potřebuje celé číslo n ≥ 1 (n = %1)</translation>
    </message>
    <message>
        <source>An even root is defined for %1 ≥ 0 only (%1 = %2)</source>
        <translation>Sudá odmocnina je definována jen pro %1 ≥ 0 (%1 = %2)</translation>
    </message>
    <message>
        <source>atan2(y, x) is not defined for y = x = 0</source>
        <translation>atan2(y, x) není definována pro y = x = 0</translation>
    </message>
    <message>
        <source>mod(a, b) needs b ≠ 0 (%1 = %2)</source>
        <translation>mod(a, b) potřebuje b ≠ 0 (%1 = %2)</translation>
    </message>
    <message>
        <source>No piece of the definition at %1 applies at %2 = %3</source>
        <translation>Žádná část definice na pozici %1 neplatí pro %2 = %3</translation>
    </message>
    <message>
        <source>%1 has no derivative where %2 = %3</source>
        <translation>%1 nemá derivaci v bodě %2 = %3</translation>
    </message>
    <message>
        <source>%1 has no derivative at its jump, where %2 = %3</source>
        <translation>%1 nemá derivaci ve skoku, kde %2 = %3</translation>
    </message>
    <message>
        <source>%1 has no derivative where its arguments are equal (%2)</source>
        <translation>%1 nemá derivaci tam, kde jsou argumenty stejné (%2)</translation>
    </message>
    <message>
        <source>%1 is not defined at %2 = %3</source>
        <translation>%1 není definováno v %2 = %3</translation>
    </message>
    <message>
        <source>The base of a logarithm must not be 1 (%1 = %2)</source>
        <translation>Základ logaritmu nesmí být 1 (%1 = %2)</translation>
    </message>
    <message>
        <source>The expression is not defined at %1 = %2</source>
        <translation>Výraz není definován v %1 = %2</translation>
    </message>
    <message>
        <source>The expression is nested too deeply at %1</source>
        <translation>Výraz je na pozici %1 vnořen příliš hluboko</translation>
    </message>
    <message>
        <source>Unknown word ‘%1’ at %2: write %3 or %4</source>
        <translation>Neznámé slovo „%1“ na pozici %2: napište %3 nebo %4</translation>
    </message>
    <message>
        <source>Only the last piece of the definition at %1 may go without a condition: write condition: value</source>
        <translation>Bez podmínky smí být jen poslední část definice na pozici %1: napište podmínka: hodnota</translation>
    </message>
    <message>
        <source>%1 at %2: derivatives up to the third, %1&apos;&apos;&apos;(x), can be formed</source>
        <translation>%1 na pozici %2: lze vytvořit derivace nejvýš do třetí, %1&apos;&apos;&apos;(x)</translation>
    </message>
    <message>
        <source>The derivative of this expression cannot be formed</source>
        <translation>Derivaci tohoto výrazu nelze vytvořit</translation>
    </message>
    <message>
        <source>The derivative of %1 cannot be formed</source>
        <translation>Derivaci %1 nelze vytvořit</translation>
    </message>
</context>
<context>
    <name>TValueTableWindow</name>
    <message>
        <source>undefined: skipped</source>
        <translation>nedefinováno: vynecháno</translation>
    </message>
    <message>
        <source>Cannot save the table to %1: %2</source>
        <translation>Tabulku nelze uložit do %1: %2</translation>
    </message>
    <message>
        <source>Table of Values</source>
        <translation>Tabulka hodnot</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>Save as CSV…</source>
        <translation>Uložit jako CSV…</translation>
    </message>
</context>
<context>
    <name>ValueTable</name>
    <message>
        <source>x from %1 to %2, y from %3 to %4</source>
        <translation>x od %1 do %2, y od %3 do %4</translation>
    </message>
    <message>
        <source>x(t) = %1, y(t) = %2, t from %3 to %4, %5</source>
        <translation>x(t) = %1, y(t) = %2, t od %3 do %4, %5</translation>
    </message>
    <message>
        <source>r(t) = %1, t from %2 to %3, %4</source>
        <translation>r(t) = %1, t od %2 do %3, %4</translation>
    </message>
</context>
</TS>
