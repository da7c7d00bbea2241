#pragma once
// A piece shared by the result views (frmJustesse, frmPression, frmImpédance).

#include <string>

#include "resultats.h"

class QListWidget;

namespace miboedit {

// The grey status line under the records of a result view. When the reading of the file
// stopped (missing file, bad record) it says why, the lines read before it staying; `remark`,
// when not empty, is said on the same line (the records the reading skipped). Nothing is added
// for a complete file without a remark. `height` is the item height in pixels (0: the list's
// own).
void addReadingStatus(QListWidget* list, const ReadStatus& status, const std::string& cheminDepart,
                      int height = 0, const std::string& remark = {});

}  // namespace miboedit
