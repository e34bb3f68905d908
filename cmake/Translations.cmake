# The translations of the program's own texts: one .ts file a language,
# kept in the repository and translated by people, and how lupdate reads the
# sources into them. Shared by the build (update_translations) and the
# test that the files are complete and up to date, so both read alike.
#
# Line numbers are left out of the files: they would change with every edit
# of a source, while a .ts file should change only when a text does.
set(GRAPH2D_TS_FILES translations/graph2d_cs.ts)
# The folders whose texts the window shows: the engine's are the standard
# notation's messages. graph2d-render's own messages stay English (scripts
# read them) and are not translated.
set(GRAPH2D_TRANSLATED_SOURCES src/app src/engine src/page src/plot src/platform src/widgets)
set(GRAPH2D_LUPDATE_OPTIONS -locations none -no-obsolete -no-ui-lines -silent)
