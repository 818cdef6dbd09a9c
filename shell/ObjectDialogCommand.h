// The console word "obj_dlg": the object-dialog tool's list, kept from call
// to call. A number shows that entry on the current lot (the first number
// given without a list reads "ObjectDialogs.txt" instead); "search" scans
// the catalogue anew, "load [file]" and "dump [file]" read and write it.
#pragma once

class cCheatCommandLine;
class cGZCheatCodeManager;
class ObjectDialogList;

void RegisterObjectDialogCommand(cGZCheatCodeManager& manager);
bool ObjectDialogCommand(cCheatCommandLine& line, void* context);
// The list the word holds (null when none); Release drops it.
ObjectDialogList* CurrentObjectDialogList();
void ReleaseObjectDialogCommand();
