// The system's reasons for a failed file operation, in Finnish: one table for every file the game reads or writes.
#pragma once

#include <QFileDevice>
#include <QString>

#include <sys/types.h>

namespace files {

// What the game was doing when the system refused: the same error reads differently for each.
enum class Doing {
    Reading,  // reading a file
    Writing,  // writing an existing file
    Creating, // making a new file in a folder
    Removing, // taking a file's name out of its folder: the folder's permissions decide, as for Creating
};

// The reason for an errno value, as a part of a sentence: "levy on täynnä". Never empty.
QString reason(int errnoValue, Doing doing);
// The same for a Qt file error, where no errno is known.
QString reason(QFileDevice::FileError error);

// Why what stands under a name is no regular file, from its st_mode: "se on nimetty putki". When it
// was reached through a link the reason says so: "se on linkki laitteeseen"; a link not followed is
// "se on linkki".
QString notRegular(mode_t mode, bool throughLink);
// A link whose target is missing, and one that leads out of its own folder.
QString danglingLink();
// A file larger than any the game writes or reads of its kind.
QString tooLarge();
QString linkOutOfFolder();
// No home folder is known to keep the player's own files in.
QString noHomeFolder();

} // namespace files
