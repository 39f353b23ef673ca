#pragma once

// What the 3D model setting window and the main window ask of the 3D model window, so that they
// can be built and tested without a GL context. C3DDlg implements it.

#include "core/view3d/model_setting.h"

namespace zqx {

class CPoseData;
class CServoTable;

class ModelWindowControl {
public:
    virtual ~ModelWindowControl() = default;

    // Loads the setting's model (unloading the one shown); false when the model file cannot be
    // read or a frame the mesh name table names is missing (the message was shown then). An
    // empty model file name unloads and succeeds.
    virtual bool LoadModel(const tagMODELSETTINGDATA& setting) = 0;
    // Shows or hides the 3D window.
    virtual void SetModelWindowShown(bool shown) = 0;
    virtual bool ModelWindowShown() const = 0;
    // While the setting window is open the frames take their preview angles.
    virtual void SetPreview(bool preview) = 0;
    // Poses the model from the servo table and the pose (nullptr: all angles 0); in preview
    // the frames take their preview angles.
    virtual void ApplyPose(const CServoTable& table, const CPoseData* pose) = 0;
    // Rendering runs only while a project is open.
    virtual void SetProjectOpen(bool open) = 0;
};

}  // namespace zqx
