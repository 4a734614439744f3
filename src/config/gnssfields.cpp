// GNSS fields (offsets 564..732): switch-off delay, output rate, elevation
// mask, satellite systems, the two correction casters and interference.
#include "config/configmodel.h"
#include "config/enablerules.h"
#include "config/gnsscontrols.h"
#include "config/sharedrules.h"
#include "config/stretchtables.h"

namespace tk {

namespace gnss {} // namespace gnss

namespace {

using namespace gnss;

constexpr Bit Systems[] = {{0, "UseSatteliteComboBox"},
                           {1, "AssistedGroupBox"},
                           {2, "DiffGroupBox"},
                           {5, "SBASCheckBox"},
                           {6, "DeadReckoningCheckBox"}};

// The casters are written whatever their groups' ticks; the ticks travel
// in bits 1 and 2 of offset 570.
constexpr FieldRow Rows[] = {
    {564, 4, NumberField{"TimeOffGNSSEdit", Sign::Signed}},
    {568, 1, ListIndexField{"TempoOutputComboBox"}},
    {569, 1, ValueField{"CutoffAngleSpinEdit"}},
    {570, 1, BitSetField{Systems}},
    {571, 32, AddressField{"AssistedIPMaskEdit", "AssistedPortMaskEdit"}},
    {603, 16, TextField{"AssistedMountpointEdit"}},
    {619, 16, TextField{"AssistedLoginEdit"}},
    {635, 16, TextField{"AssistedParolEdit"}},
    {651, 32, AddressField{"DiffIPMaskEdit", "DiffPortMaskEdit"}},
    {683, 16, TextField{"DiffMountpointEdit"}},
    {699, 16, TextField{"DiffLoginEdit"}},
    {715, 16, TextField{"DiffParolEdit"}},
    {731, 1, FlagField{"EnableDetectionNoiseCheckBox"}},
    {732, 1, FlagField{"EnableNoiseReductionCheckBox"}},
};
static_assert(TilesExactly(Rows, 564, 732));
static_assert(ControlsNamedOnce(Controls));
static_assert(RowsNameDeclaredControls(Rows, Controls));

} // namespace

const Stretch GnssStretch{
    .name = "GNSS",
    .begin = 564,
    .end = 732,
    .rows = Rows,
    .controls = Controls,
};

} // namespace tk
