#pragma once

// CUnifyOptions: the choices of the Vedir Edozi dialog that the part's
// unification reads, seven 32-bit fields in the dialog's order (1 = on).

namespace ov {

struct CUnifyOptions {
    // Key basis: 0 unifies each column by its topmost shown staff, 1 gives
    // each staff the key of its first shown measure.
    static constexpr int kKeysByColumn = 0;
    static constexpr int kKeysByStaff = 1;
    // Spacing basis: the active page line's first column, or the part's
    // first column (the caller picks the source column by it).
    static constexpr int kSpacingFromActive = 0;
    static constexpr int kSpacingFromFirst = 1;

    int unifyKeySignatures = 1;
    int unifyTimeSignatures = 0;
    int unifyClefs = 0;
    int unifySpacing = 0;
    int keyBasis = kKeysByStaff;
    int spacingBasis = kSpacingFromActive;
    int parseForChanges = 0;
};

} // namespace ov
