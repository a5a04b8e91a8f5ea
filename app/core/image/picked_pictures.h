#pragma once

#include <QString>

// The picture files the image services write for an upload (edited pictures
// and cut icons). They stay readable by the user alone, and each is removed
// once nothing refers to it any more, so no customer's or shop's picture is
// left behind where other accounts of the computer could read it.
namespace pickedpictures {

// "pictures" in the program's own cache folder.
QString defaultFolder();
// Makes the folder when needed and leaves it to the user alone (0700);
// false when it cannot be made.
bool prepareFolder(const QString &folder);
// Notes a file the image services wrote.
void remember(const QString &path);
// Removes the file when the image services wrote it, and forgets it; any
// other path (the user's own file, a web address) is left alone.
void release(const QString &path);
bool isRemembered(const QString &path);

}   // namespace pickedpictures
