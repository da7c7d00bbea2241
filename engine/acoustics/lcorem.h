#pragma once
// Inner and outer length corrections at the mouthpiece end.

namespace vexa {

// IACC > 0: both 0. IACC = 0 (an opening of diameter P7 on a bore of diameter P8 at the top):
// CLINT and CLOUT of an open hole, CLOUT from P6. IACC < 0 (side embouchure; P4, P5 the upper
// and lower diameters of the top bore segment, P6 the embouchure diameter, P8 the bore diameter
// at the highest real hole, P9 that segment's length, P10 and P11 the change per degree and the
// mid-scale value of the outer factor): CLOUT depends on the scale degree IDG of the note.
void lcorem(int IDG, int NTESSG, int IACC, float P4, float P5, float P6, float P7, float P8,
            float P9, float P10, float P11, float& CLINT, float& CLOUT);

}  // namespace vexa
