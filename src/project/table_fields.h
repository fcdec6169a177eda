#pragma once
// Field positions of the project tables, in the order the tables define them.

namespace tesselo {

namespace SheetField {  // sheetTable
enum : int { NC, Num, Name, X, Y, Q, PRT, Note, PT, TL, TT, TR, TB, KW, Pr, Count };
}

namespace PartField {  // partTable
enum : int {
  NC, Q, X, Y, Num, Rotation, NameE, EL, ET, ER, EB, Name, PD, Note, Fold, NF, SetZ, Zakaz, DateO, Q1, NoteG,
  NameEL, NameET, NameER, NameEB, Dist1, Dist2, Count
};
}

namespace MaterialField {  // materialKerfTable
enum : int { NC, Mat, KW, Count };
}

namespace CustomerField {  // customerTable
enum : int { NC, NameE, Count };
}

namespace NoteField {  // noteTable
enum : int { NC, NameN, Count };
}

namespace SpacerField {  // spacerTable
enum : int { NC, NDist, PD, PU, Count };
}

namespace StoreField {  // storehouseTable
enum : int { X, Y, Q, QM, N, NC, Num, Count };
}

namespace SavedOffcutField {  // savedOffcutTable
enum : int { NC, X, Y, Q, Num, Note, Name, Count };
}

}  // namespace tesselo
