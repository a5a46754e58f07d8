// The demonstration dialog, shown modally on the library's own resources.
#ifndef NEMBRILL_DEMO_SHOWDEMODIALOG_H
#define NEMBRILL_DEMO_SHOWDEMODIALOG_H

// Returns once the dialog is closed. A language table that cannot be built shows no dialog;
// exhausted memory raises the memory exception.
void ShowDemoDialog();

#endif
