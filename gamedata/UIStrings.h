#pragma once
// Interface string tables: a named resource file of the interface folder
// opened for one table and closed again.

#include <string>

class StringSet;

namespace tova {

// The folder the interface's resource files live in ("GameData" below the
// data root unless set).
void SetUIDirectory(const std::string& directory);
const std::string& GetUIDirectory();

// Loads table id of the named resource file into set; true when the table
// loaded, or when the file or the table is damaged and the content ships the
// table in English (then the whole file's tables come from the shipped
// English, and the damage is kept to be told once).
bool LoadUIStringSet(int id, const std::string& fileName, StringSet& set, bool allLanguages);

// Keeps what was found wrong with an interface file the game stands in for
// (a font drawn in the program's own letters), to be told once.
void NoteUIFileDamage(const std::string& path, const std::string& damage);

// One line per interface file found damaged since the last call ("<path>:
// <what is wrong>."), each file told once a run; "" when none.
std::string TakeUIFileDamage();

// Forgets what was found of the interface files (a test's data root
// changed, or the files were put back).
void ForgetUIFileStates();

}  // namespace tova
