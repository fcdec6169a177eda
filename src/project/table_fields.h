#pragma once
// Field positions of the project tables, in the order the tables define them.

namespace tesselo {

namespace SheetField {  // rxM
enum : int { NC, Num, Name, X, Y, Q, PRT, Note, PT, TL, TT, TR, TB, KW, Pr, Count };
}

namespace PartField {  // rxD
enum : int {
  NC, Q, X, Y, Num, Rotation, NameE, EL, ET, ER, EB, Name, PD, Note, Fold, NF, SetZ, Zakaz, DateO, Q1, NoteG,
  NameEL, NameET, NameER, NameEB, Dist1, Dist2, Count
};
}

namespace MaterialField {  // rxOM
enum : int { NC, Mat, KW, Count };
}

namespace CustomerField {  // rxT
enum : int { NC, NameE, Count };
}

namespace NoteField {  // rxN
enum : int { NC, NameN, Count };
}

namespace SpacerField {  // RxDist
enum : int { NC, NDist, PD, PU, Count };
}

namespace StoreField {  // rxMat
enum : int { X, Y, Q, QM, N, NC, Num, Count };
}

namespace SavedOffcutField {  // rxSR
enum : int { NC, X, Y, Q, Num, Note, Name, Count };
}

}  // namespace tesselo
