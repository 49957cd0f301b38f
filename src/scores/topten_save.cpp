#include "scores/topten_save.h"

#include "frame/debuglog.h"
#include "frame/safe_file.h"
#include "scores/name_entry.h"
#include "scores/topten.h"
#include "scores/topten_file.h"
#include "scores/topten_recordings.h"

int enterTopTenResult(const TopTenEntry& result, const Recording& game) {
    // Another game in this folder may have saved since this one read the table: the result is
    // ranked into the table as it is now, under the lock, so neither game's row is lost.
    const bool locked = lockSavedFiles(TOPTEN_FILE_NAME);
    readTopTenFile(false);
    const int position = findEntryPosition(result.score);
    if (position >= 0) {
        openTopTenRow(position);
        topTen[position] = result;
        // The recordings follow the table only once the table is on the disk.
        if (saveTopTen())
            placeTopTenRecordings(topTen, &game);
        else
            debugLog("Score not saved: the recordings stay with the rows as saved.");
    }
    if (locked) unlockSavedFiles();
    return position;
}
