// Drawing context records: the attribute set a host hands to a device. Each
// sub-context keeps its values, one change flag byte per value and a one-byte
// change count that wraps, so a device copies only what the host changed.
#ifndef PSDEVICE_FRAMEWORK_DEVICECONTEXT_H
#define PSDEVICE_FRAMEWORK_DEVICECONTEXT_H

#include "framework/Enums.h"
#include "framework/Export.h"
#include "framework/Geometry.h"
#include "host/ColorValue.h"

// The black colour every colour reference starts from; owned by the framework.
PSDEVICE_API ColorValue* DefaultContextColor();

// A change query answers 1 only for a flag byte of exactly 1.
inline unsigned short FlagSet(unsigned char flag) { return flag == 1 ? 1 : 0; }

// This is used only inside the setters below. It writes to the enclosing record's own changes
// member, sets the named flag to exactly 1 and adds one to the count. The do-while makes it a
// single statement, and the #undef after the last record keeps it from reaching includers.
#define PSDEVICE_MARK(flag) \
    do {                    \
        flag = 1;           \
        ++changes;          \
    } while (0)

// Holds the line attributes. Every setter stores its value and marks it, so the count tallies
// setter calls, not distinct fields. Calling SetWidth twice leaves widthFlag at 1 and changes at
// 2. After 256 calls changes wraps to 0, where AnyChanged answers 0 while the per-field queries
// still answer 1.
class PSDEVICE_API DeviceLineContext {
public:
    // Dereferences the stored pointer. The returned reference allows writing into the colour
    // itself, and for a record still on the default that changes the black shared by every such
    // record.
    ColorValue& GetColor() const { return *color; }
    DrwLST GetType() { return type; }
    int GetWidth() const { return width; }
    DrwLCT GetCap() { return cap; }
    DrwDCT GetDashCap() { return dashCap; }
    DrwLJT GetJoin() { return join; }
    DrwLCnT GetContinue() { return cont; }
    double GetInitialOffset() const { return initialOffset; }
    double GetMitreLimit() const { return mitreLimit; }

    // Keeps the pointer, not a copy. The colour must outlive its use, and later changes to it show
    // through GetColor without raising any flag.
    void SetColor(ColorValue* c) { color = c; PSDEVICE_MARK(colorFlag); }
    void SetType(DrwLST v) { type = v; PSDEVICE_MARK(typeFlag); }
    void SetWidth(int v) { width = v; PSDEVICE_MARK(widthFlag); }
    void SetCap(DrwLCT v) { cap = v; PSDEVICE_MARK(capFlag); }
    void SetDashCap(DrwDCT v) { dashCap = v; PSDEVICE_MARK(dashCapFlag); }
    void SetJoin(DrwLJT v) { join = v; PSDEVICE_MARK(joinFlag); }
    void SetContinue(DrwLCnT v) { cont = v; PSDEVICE_MARK(contFlag); }
    void SetInitialOffset(double v) { initialOffset = v; PSDEVICE_MARK(initialOffsetFlag); }
    void SetMitreLimit(double v) { mitreLimit = v; PSDEVICE_MARK(mitreLimitFlag); }

    // Each per-field query reads only its own flag and ignores the count.
    unsigned short ColorChanged() const { return FlagSet(colorFlag); }
    unsigned short TypeChanged() const { return FlagSet(typeFlag); }
    unsigned short WidthChanged() const { return FlagSet(widthFlag); }
    unsigned short CapChanged() const { return FlagSet(capFlag); }
    unsigned short DashCapChanged() const { return FlagSet(dashCapFlag); }
    unsigned short JoinChanged() const { return FlagSet(joinFlag); }
    unsigned short ContinueChanged() const { return FlagSet(contFlag); }
    unsigned short InitialOffsetChanged() const { return FlagSet(initialOffsetFlag); }
    unsigned short MitreLimitChanged() const { return FlagSet(mitreLimitFlag); }
    // Reads the count, not the flags. It can therefore disagree with the per-field queries once
    // the count has wrapped or has been written directly.
    unsigned short AnyChanged() const { return changes != 0 ? 1 : 0; }
    // This is the raw byte, so the result always lies between 0 and 255.
    int NumberOfChanges() const { return changes; }
    void ClearChanges();

    // The fields are public, so a host can write values, flags or the count directly and skip the
    // marking. For example, a flag written as 2 makes its query answer 0.
    ColorValue* color = DefaultContextColor();
    DrwLST type{};
    int width{};
    DrwLCT cap{};
    DrwDCT dashCap{};
    DrwLJT join{};
    DrwLCnT cont{};
    double initialOffset{};
    double mitreLimit{};
    unsigned char colorFlag{}, typeFlag{}, widthFlag{}, capFlag{}, dashCapFlag{}, joinFlag{},
        contFlag{}, initialOffsetFlag{}, mitreLimitFlag{};
    unsigned char changes{};
};

// Edge attributes follow the same scheme as the line record, plus a visibility value with its own
// flag. In the flag list, visibilityFlag sits between widthFlag and capFlag.
class PSDEVICE_API DeviceEdgeContext {
public:
    ColorValue& GetColor() const { return *color; }
    DrwLST GetType() { return type; }
    int GetWidth() const { return width; }
    unsigned short GetVisibility() const { return visibility; }
    DrwLCT GetCap() { return cap; }
    DrwDCT GetDashCap() { return dashCap; }
    DrwLJT GetJoin() { return join; }
    DrwLCnT GetContinue() { return cont; }
    double GetInitialOffset() const { return initialOffset; }
    double GetMitreLimit() const { return mitreLimit; }

    void SetColor(ColorValue* c) { color = c; PSDEVICE_MARK(colorFlag); }
    void SetType(DrwLST v) { type = v; PSDEVICE_MARK(typeFlag); }
    void SetWidth(int v) { width = v; PSDEVICE_MARK(widthFlag); }
    // Stores any unsigned short as given. Nothing here limits the value to 0 or 1.
    void SetVisibility(unsigned short v) { visibility = v; PSDEVICE_MARK(visibilityFlag); }
    void SetCap(DrwLCT v) { cap = v; PSDEVICE_MARK(capFlag); }
    void SetDashCap(DrwDCT v) { dashCap = v; PSDEVICE_MARK(dashCapFlag); }
    void SetJoin(DrwLJT v) { join = v; PSDEVICE_MARK(joinFlag); }
    void SetContinue(DrwLCnT v) { cont = v; PSDEVICE_MARK(contFlag); }
    void SetInitialOffset(double v) { initialOffset = v; PSDEVICE_MARK(initialOffsetFlag); }
    void SetMitreLimit(double v) { mitreLimit = v; PSDEVICE_MARK(mitreLimitFlag); }

    unsigned short ColorChanged() const { return FlagSet(colorFlag); }
    unsigned short TypeChanged() const { return FlagSet(typeFlag); }
    unsigned short WidthChanged() const { return FlagSet(widthFlag); }
    unsigned short VisibilityChanged() const { return FlagSet(visibilityFlag); }
    unsigned short CapChanged() const { return FlagSet(capFlag); }
    unsigned short DashCapChanged() const { return FlagSet(dashCapFlag); }
    unsigned short JoinChanged() const { return FlagSet(joinFlag); }
    unsigned short ContinueChanged() const { return FlagSet(contFlag); }
    unsigned short InitialOffsetChanged() const { return FlagSet(initialOffsetFlag); }
    unsigned short MitreLimitChanged() const { return FlagSet(mitreLimitFlag); }
    // As in the line record, this answers from the wrapping count and not from the flags.
    unsigned short AnyChanged() const { return changes != 0 ? 1 : 0; }
    int NumberOfChanges() const { return changes; }
    void ClearChanges();

    ColorValue* color = DefaultContextColor();
    DrwLST type{};
    int width{};
    unsigned short visibility{};
    DrwLCT cap{};
    DrwDCT dashCap{};
    DrwLJT join{};
    DrwLCnT cont{};
    double initialOffset{};
    double mitreLimit{};
    unsigned char colorFlag{}, typeFlag{}, widthFlag{}, visibilityFlag{}, capFlag{}, dashCapFlag{},
        joinFlag{}, contFlag{}, initialOffsetFlag{}, mitreLimitFlag{};
    unsigned char changes{};
};

// Holds the interior colour and style only. Its colour follows the same pointer rule as the line
// record: stored, not copied, and shared by default.
class PSDEVICE_API DeviceFillContext {
public:
    ColorValue& GetColor() const { return *color; }
    DrwFST GetStyle() { return style; }
    void SetColor(ColorValue* c) { color = c; PSDEVICE_MARK(colorFlag); }
    void SetStyle(DrwFST v) { style = v; PSDEVICE_MARK(styleFlag); }
    unsigned short ColorChanged() const { return FlagSet(colorFlag); }
    unsigned short StyleChanged() const { return FlagSet(styleFlag); }
    unsigned short AnyChanged() const { return changes != 0 ? 1 : 0; }
    int NumberOfChanges() const { return changes; }
    void ClearChanges();

    ColorValue* color = DefaultContextColor();
    DrwFST style{};
    unsigned char colorFlag{}, styleFlag{};
    unsigned char changes{};
};

// Hatch attributes are the only drawing record here with no colour pointer. Style, angle and
// spacing are plain values, and a ClearChanges leaves all three in place.
class PSDEVICE_API DeviceHatchContext {
public:
    DrwHST GetStyle() { return style; }
    double GetAngle() const { return angle; }
    int GetSpacing() const { return spacing; }
    void SetStyle(DrwHST v) { style = v; PSDEVICE_MARK(styleFlag); }
    void SetAngle(double v) { angle = v; PSDEVICE_MARK(angleFlag); }
    void SetSpacing(int v) { spacing = v; PSDEVICE_MARK(spacingFlag); }
    unsigned short StyleChanged() const { return FlagSet(styleFlag); }
    unsigned short AngleChanged() const { return FlagSet(angleFlag); }
    unsigned short SpacingChanged() const { return FlagSet(spacingFlag); }
    unsigned short AnyChanged() const { return changes != 0 ? 1 : 0; }
    int NumberOfChanges() const { return changes; }
    void ClearChanges();

    DrwHST style{};
    double angle{};
    int spacing{};
    unsigned char styleFlag{}, angleFlag{}, spacingFlag{};
    unsigned char changes{};
};

// Character attributes. The font name is a bare pointer that is null until SetFontName is called.
class PSDEVICE_API DeviceTextChar {
public:
    ColorValue& GetColor() const { return *color; }
    // Returns the stored pointer itself, which is null for a record whose font was never set.
    char* GetFontName() const { return fontName; }
    double GetExFactor() const { return exFactor; }
    double GetExtraSp() const { return extraSp; }
    int GetHeight() const { return height; }
    DrwTxtScrT GetScore() { return score; }
    DrwTxtRstT GetRestriction() { return restriction; }

    void SetColor(ColorValue* c) { color = c; PSDEVICE_MARK(colorFlag); }
    // Stores the caller's pointer without copying the characters. The buffer must therefore stay
    // alive, and its contents stay fixed, for as long as the name may be read.
    void SetFontName(char* name) { fontName = name; PSDEVICE_MARK(fontNameFlag); }
    void SetExFactor(double v) { exFactor = v; PSDEVICE_MARK(exFactorFlag); }
    void SetExtraSp(double v) { extraSp = v; PSDEVICE_MARK(extraSpFlag); }
    void SetHeight(int v) { height = v; PSDEVICE_MARK(heightFlag); }
    void SetScore(DrwTxtScrT v) { score = v; PSDEVICE_MARK(scoreFlag); }
    void SetRestriction(DrwTxtRstT v) { restriction = v; PSDEVICE_MARK(restrictionFlag); }

    unsigned short ColorChanged() const { return FlagSet(colorFlag); }
    // Answers from fontNameFlag.
    unsigned short FntNameChanged() const { return FlagSet(fontNameFlag); }
    unsigned short ExFactorChanged() const { return FlagSet(exFactorFlag); }
    unsigned short ExtraSpChanged() const { return FlagSet(extraSpFlag); }
    unsigned short HeightChanged() const { return FlagSet(heightFlag); }
    unsigned short ScoreChanged() const { return FlagSet(scoreFlag); }
    unsigned short RestrictionChanged() const { return FlagSet(restrictionFlag); }
    unsigned short AnyChanged() const { return changes != 0 ? 1 : 0; }
    // Counts every setter call in this record, including each SetColor, even though colorFlag is
    // declared last.
    int NumberOfChanges() const { return changes; }
    void ClearChanges();

    ColorValue* color = DefaultContextColor();
    char* fontName{};
    double exFactor{};
    double extraSp{};
    int height{};
    DrwTxtScrT score{};
    DrwTxtRstT restriction{};
    // The colour's flag comes last in this record.
    unsigned char fontNameFlag{}, exFactorFlag{}, extraSpFlag{}, heightFlag{}, scoreFlag{},
        restrictionFlag{}, colorFlag{};
    unsigned char changes{};
};

// Holds string layout. The two vectors are whole points copied in and out, unlike the colour and
// font pointers held by the other records.
class PSDEVICE_API DeviceTextString {
public:
    // Writes into the caller's point instead of returning one, and leaves the record untouched.
    void GetBaseVec(IntPtT& v) const { v = baseVec; }
    void GetUpVec(IntPtT& v) const { v = upVec; }
    DrwTxtPthT GetPath() { return path; }
    DrwTxtHAT GetHorAlign() { return horAlign; }
    DrwTxtVAT GetVerAlign() { return verAlign; }
    // Takes a non-const reference but only reads from it. The point is copied, so the caller may
    // reuse its variable at once.
    void SetBaseVec(IntPtT& v) { baseVec = v; PSDEVICE_MARK(baseVecFlag); }
    void SetUpVec(IntPtT& v) { upVec = v; PSDEVICE_MARK(upVecFlag); }
    void SetPath(DrwTxtPthT v) { path = v; PSDEVICE_MARK(pathFlag); }
    void SetHorAlign(DrwTxtHAT v) { horAlign = v; PSDEVICE_MARK(horAlignFlag); }
    void SetVerAlign(DrwTxtVAT v) { verAlign = v; PSDEVICE_MARK(verAlignFlag); }
    unsigned short BaseVecChanged() const { return FlagSet(baseVecFlag); }
    unsigned short UpVecChanged() const { return FlagSet(upVecFlag); }
    unsigned short PathChanged() const { return FlagSet(pathFlag); }
    unsigned short HorAlignChanged() const { return FlagSet(horAlignFlag); }
    unsigned short VerAlignChanged() const { return FlagSet(verAlignFlag); }
    unsigned short AnyChanged() const { return changes != 0 ? 1 : 0; }
    int NumberOfChanges() const { return changes; }
    void ClearChanges();

    IntPtT baseVec{};
    IntPtT upVec{};
    DrwTxtPthT path{};
    DrwTxtHAT horAlign{};
    DrwTxtVAT verAlign{};
    unsigned char baseVecFlag{}, upVecFlag{}, pathFlag{}, horAlignFlag{}, verAlignFlag{};
    unsigned char changes{};
};

// Marker attributes: a colour pointer under the same rule as the other records, plus a type and a
// real size.
class PSDEVICE_API DeviceMarkerContext {
public:
    ColorValue& GetColor() const { return *color; }
    DrwMkrT GetType() { return type; }
    double GetSize() const { return size; }
    // Like the other colour setters, this keeps the pointer. Changing the colour afterwards
    // changes the marker colour with no flag raised.
    void SetColor(ColorValue* c) { color = c; PSDEVICE_MARK(colorFlag); }
    void SetType(DrwMkrT v) { type = v; PSDEVICE_MARK(typeFlag); }
    void SetSize(double v) { size = v; PSDEVICE_MARK(sizeFlag); }
    unsigned short ColorChanged() const { return FlagSet(colorFlag); }
    unsigned short TypeChanged() const { return FlagSet(typeFlag); }
    unsigned short SizeChanged() const { return FlagSet(sizeFlag); }
    unsigned short AnyChanged() const { return changes != 0 ? 1 : 0; }
    int NumberOfChanges() const { return changes; }
    void ClearChanges();

    ColorValue* color = DefaultContextColor();
    DrwMkrT type{};
    double size{};
    unsigned char colorFlag{}, typeFlag{}, sizeFlag{};
    unsigned char changes{};
};

#undef PSDEVICE_MARK

// Three colours and the seven sub-contexts, which this record owns.
class PSDEVICE_API DeviceContext {
public:
    // Allocates all seven sub-contexts. Each starts with zero flags, a zero count, zeroed values
    // and, where it has one, its colour on the shared default.
    DeviceContext();
    // Deletes exactly the seven sub-context pointers. The three colour pointers are not freed, and
    // pointers obtained from the getters dangle afterwards.
    ~DeviceContext();
    // Copying is deleted because the destructor deletes the sub-contexts. Two records holding the
    // same pointers would delete each of them twice.
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // The three colour getters dereference their pointers. These colours carry no change flags, so
    // nothing records when they change.
    ColorValue& GetForegroundColor() { return *foreground; }
    ColorValue& GetBackgroundColor() { return *background; }
    ColorValue& GetXorColor() { return *xorColor; }
    // The sub-context getters hand out the owned pointers. Callers use them in place and must not
    // delete them.
    DeviceLineContext* GetLineContext() { return line; }
    DeviceEdgeContext* GetEdgeContext() { return edge; }
    DeviceFillContext* GetFillContext() { return fill; }
    DeviceHatchContext* GetHatchContext() { return hatch; }
    DeviceTextChar* GetCharContext() { return character; }
    DeviceTextString* GetStringContext() { return string; }
    DeviceMarkerContext* GetMarkerContext() { return marker; }

    // Clears the flags and counts of all seven sub-contexts.
    void ClearChanges();

    int hostReserved = 0; // host members ahead of the colours
    // All three colours start on the shared default black and are not owned by this record.
    ColorValue* foreground = DefaultContextColor();
    ColorValue* background = DefaultContextColor();
    ColorValue* xorColor = DefaultContextColor();
    // These are set in the constructor's initialiser list and passed to delete by the destructor.
    // Any pointer placed here from outside must therefore come from new and be the only owner.
    DeviceLineContext* line;
    DeviceEdgeContext* edge;
    DeviceFillContext* fill;
    DeviceHatchContext* hatch;
    DeviceTextChar* character;
    DeviceTextString* string;
    DeviceMarkerContext* marker;
};

#endif
