// The main window's scheme file: finding the one in use, reading it into the
// scheme list, and opening it for editing.
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QListWidget>
#include <QUrl>
#include <cstring>

#include "schemes/load_schemes.h"
#include "ui/main_window.h"

namespace zelt {
namespace {

// Looks up the scheme file through schemePorts_, loads its schemes into state_.Schemes and puts
// their titles into ListBox1. A row's number in the list then serves as the index into
// state_.Schemes when ChosenConverter builds a converter. Editing looks the file up afresh, and
// reloads the list only after it has copied the installed example.
const char kSelectScheme[] =
    QT_TRANSLATE_NOOP("zelt::TfrmMain", "Select a conversion scheme in the list first.");

QString PathText(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// "a, b or c"
QString PlacesText(const std::vector<std::filesystem::path>& places) {
  QString text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    // With three places, i = 1 adds ", " and i = 2, the last, adds " or "; two places give "a or
    // b", and one stands alone.
    if (i > 0) text += i + 1 == places.size() ? TfrmMain::tr(" or ") : QStringLiteral(", ");
    text += PathText(places[i]);
  }
  return text;
}

QString NoSchemeFileText(const TSchemeFileInUse& inUse) {
  return TfrmMain::tr("No scheme file found; looked for %1").arg(PlacesText(inUse.Looked));
}

}  // namespace

TSchemeFilePorts DefaultSchemeFilePorts() {
  return {&CurrentSchemePlaces, [](const QUrl& url) { return QDesktopServices::openUrl(url); }};
}

// Appends to ListBox1 without emptying it, so a repeated read has to clear the list first, as
// btnReloadINIClick does.
void TfrmMain::ReadSchemeFile() {
  schemeFile_ = FindSchemeFileInUse(schemePorts_.Places());
  TSchemeList list;
  if (schemeFile_.File) list = LoadSchemesFromFile(*schemeFile_.File, state_.Schemes);
  ListBox1->setToolTip(schemeFile_.File ? tr("Schemes from %1").arg(PathText(*schemeFile_.File))
                                        : NoSchemeFileText(schemeFile_));
  if (!list.Opened) {
    Message(tr("Cannot open ZELT.INI file. Proceeding with defaults only."));
    return;
  }
  for (const std::u16string& title : list.Titles)
    ListBox1->addItem(QString::fromStdU16String(title));
}

void TfrmMain::btnReloadINIClick() {
  ListBox1->clear();
  ReadSchemeFile();
}

void TfrmMain::EditSchemes1Click() {
  const TSchemePlaces places = schemePorts_.Places();
  const TSchemeFileInUse inUse = FindSchemeFileInUse(places);
  if (!inUse.File) {
    Message(NoSchemeFileText(inUse));
    return;
  }
  std::filesystem::path file = *inUse.File;
  if (inUse.IsExample) {
    // The installed example is read-only; the user edits a copy of its own.
    const TSchemeCopy copy =
        places.ConfigDir.empty() ? TSchemeCopy{{}, ENOENT} : CopySchemeFile(file, places.ConfigDir);
    if (copy.File.empty()) {
      Message(tr("Cannot copy %1 to %2: %3")
                  .arg(PathText(file), PathText(places.ConfigDir),
                       QString::fromLocal8Bit(std::strerror(copy.Error))));
      return;
    }
    file = copy.File;
    // Reads again now that the copy exists, so the list and its tooltip follow the file now in
    // use.
    btnReloadINIClick();
  }
  if (!schemePorts_.Open(QUrl::fromLocalFile(PathText(file))))
    Message(tr("Cannot open %1 in a text editor.").arg(PathText(file)));
}

// Returns nothing only after telling the user why.
std::optional<TConverter> TfrmMain::ChosenConverter(TDirection direction) {
  const bool html = HTMLCheckBox->isChecked();
  if (!CheckBox1->isChecked()) return TConverter(direction, html);
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  const int index = selected.isEmpty() ? -1 : ListBox1->row(selected.front());
  // No selection gives -1; a row at or past kMaxSchemes is turned away with the same message.
  if (index < 0 || index >= kMaxSchemes) {
    Message(tr(kSelectScheme));
    return std::nullopt;
  }
  return TConverter(direction, state_.Schemes[static_cast<std::size_t>(index)], html);
}

}  // namespace zelt
