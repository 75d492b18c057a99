#pragma once
// The folder both programs read and write their files in: "ID.txt", "Стиль",
// "Каталог" with "Options.ini", the help page and the editor's preview file.
//
// A portable copy (the application folder as unpacked, or the build folder)
// keeps them beside the programs, as it always has. An installed copy cannot:
// its files are shared by all users and belong to the package. It keeps them in
// the user's data folder instead, which the first start creates and fills with
// copies of the shipped styles, help page and demo catalogue.
//
// An installed copy is recognised by its layout, not by trying to write: the
// program lies in a folder "bin" and its shipped files in "../share/katalog-orvex".
// A write test would say "writable" to root even on a packaged /usr/bin, and a
// layout is something a test can build in a scratch folder. A portable folder
// the user cannot write to (a read-only medium) is treated like an installed
// copy whose shipped files are the folder itself.

#include <QString>

namespace appdata {

// The product's folder name under the user's data folder and under share/.
inline constexpr char ProductFolderName[] = "katalog-orvex";

struct Folders {
    QString files;    // where the programs read and write, ending with the platform's separator
    QString shipped;  // where the shipped styles, help page and demo catalogue lie; empty for a portable copy
    bool perUser = false;
};

// The shipped files of an installed copy: programFolder/../share/katalog-orvex
// when that holds a style folder and programFolder is named "bin"; empty otherwise.
QString InstalledShareFolder(const QString& programFolder);

// Decides the folders for a program in programFolder. userDataFolder is the
// per-user folder to use when the program is installed or its folder is not
// writable.
Folders Resolve(const QString& programFolder, const QString& userDataFolder);

// Creates the per-user folder and copies what is missing from the shipped
// files: the style folder (only when it does not exist yet, so a style the user
// deleted stays deleted), the demo catalogue (only when there is no catalogue
// folder; copied under another name and renamed, so an interrupted copy is never
// taken for a catalogue) and the help page (replaced when it differs: it is the
// product's, never the user's). Nothing the user has is ever overwritten.
// Returns false when the folder could not be created.
bool Prepare(const Folders& folders);

// The user's data folder for the product: the generic data location
// (~/.local/share) + "katalog-orvex". The same for both programs, whatever
// their application names.
QString UserDataFolder();

// Resolve + Prepare for the running program; returns the folder its files
// are in, ending with a separator.
QString FilesFolder(const QString& programFolder);

}  // namespace appdata
