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
    bool installed = false;  // shipped files in share/, beside a "bin" folder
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

// What a program settles on at start.
struct Place {
    QString files;       // where its files are, ending with the platform's separator
    QString openFolder;  // where the price-list open dialog starts
    QString notCreated;  // the user's data folder when it could not be created; empty otherwise
};

// Resolve + Prepare for a program in programFolder. When the user's data
// folder cannot be created (a read-only home), the shipped files are used
// where they lie, so that the programs still start with the shipped style,
// help page and demo catalogue; notCreated then names the folder. An
// installed copy starts the open dialog in the user's download folder, where
// the browser put the price list; a portable copy in its files folder.
Place Settle(const QString& programFolder, const QString& userDataFolder);

// The message about a data folder that could not be created.
QString NotCreatedMessage(const QString& folder);

}  // namespace appdata
