#pragma once

#include <QString>

class QMimeData;

// The disc image among dropped or pasted data: the first local file whose
// name ends in .cue, .toc or .nrg (in any letter case); empty when there is
// none.
QString droppedDiscImage(const QMimeData* data);
