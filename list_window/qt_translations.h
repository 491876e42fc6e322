#pragma once

class QCoreApplication;

// Qt's own dialogs and buttons (file dialogs, Save, Discard, Cancel) in
// Japanese, as the window speaks it, through Qt's translations where they
// are installed (Debian package qt6-translations-l10n); English otherwise.
void installQtTranslations(QCoreApplication& application);
