// Drawing enumerations. Each has int as its underlying type so that any int,
// not only the named values, can be held and passed through.
#ifndef PSDEVICE_FRAMEWORK_ENUMS_H
#define PSDEVICE_FRAMEWORK_ENUMS_H

// Line type (dash pattern).
enum DrwLST : int {
    DrwLST_Solid = 0,
    DrwLST_Dashed = 1,
    DrwLST_Phantom = 2,
    DrwLST_Centerline = 3,
    DrwLST_NoDash = 8,
    DrwLST_Dotted = 9,
    DrwLST_Invisible = 99
};

// Line join.
enum DrwLJT : int {
    DrwLJT_Mitre = 0,
    DrwLJT_Round = 3,
    DrwLJT_Bevel = 4
};

enum DrwLCT : int { DrwLCT_Default = 0 };   // line cap (stored only)
enum DrwDCT : int { DrwDCT_Default = 0 };   // dash cap (stored only)
enum DrwLCnT : int { DrwLCnT_Default = 0 }; // line continuation (stored only)

// Interior style.
enum DrwFST : int {
    DrwFST_Hollow = 0,
    DrwFST_Solid = 1,
    DrwFST_Pattern = 2,
    DrwFST_Hatch = 3,
    DrwFST_Empty = 4,
    DrwFST_None = 7
};

// Hatch style.
enum DrwHST : int {
    DrwHST_None = 0,
    DrwHST_Horizontal = 1,
    DrwHST_Vertical = 2,
    DrwHST_PositiveSlope = 3,
    DrwHST_NegativeSlope = 4,
    DrwHST_Cross = 5,
    DrwHST_DiagonalCross = 6
};

enum DrwMkrT : int { DrwMkrT_Default = 0 }; // marker type (stored only)

// How an arc is closed.
enum DrwArcCT : int {
    DrwArcCT_Open = 0,
    DrwArcCT_Chord = 1,
    DrwArcCT_Pie = 2,
    DrwArcCT_Full = 3
};

// Edge flag of a polygon-set vertex: the edge that leaves the vertex.
enum DrwEdgeFT : int {
    DrwEdgeFT_Hidden = 0,
    DrwEdgeFT_Visible = 1,
    DrwEdgeFT_CloseHidden = 2,
    DrwEdgeFT_CloseVisible = 3
};

enum DevEraseT : int { DevEraseT_None = 0 }; // erase mode of a level (ignored)
enum DevOrgT : int { DevOrgT_Default = 0 };  // origin convention of a profile

// Text layout values (stored only).
enum DrwTxtPthT : int { DrwTxtPthT_Right = 0 };
enum DrwTxtHAT : int { DrwTxtHAT_Normal = 0 };
enum DrwTxtVAT : int { DrwTxtVAT_Normal = 0 };
enum DrwTxtScrT : int { DrwTxtScrT_None = 0 };
enum DrwTxtRstT : int { DrwTxtRstT_None = 0 };

// Host types that appear only in signatures of operations this device leaves
// at their defaults.
enum Units2d : int { Units2d_Default = 0 };
enum DrwAUT : int { DrwAUT_Default = 0 };
enum DrwPtST : int { DrwPtST_Default = 0 };
enum DrwArwStlT : int { DrwArwStlT_Default = 0 };
enum gsh_csr_typ : int { gsh_csr_default = 0 };

#endif
