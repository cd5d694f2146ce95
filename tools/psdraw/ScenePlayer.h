// Drives a device through IDevice as a host does: attribute commands are
// set on a drawing context and sent with SetDeviceContext right before the
// next primitive, drawing commands become the device's calls.
#ifndef PSDRAW_SCENEPLAYER_H
#define PSDRAW_SCENEPLAYER_H

#include <psdevice.h>

#include <vector>

#include "psdraw/Scene.h"

class ScenePlayer {
public:
    // Starts with the scene defaults pending: round joins and solid fills.
    ScenePlayer();
    // Ends the levels still open; deletes the level records.
    ~ScenePlayer();
    ScenePlayer(const ScenePlayer&) = delete;
    ScenePlayer& operator=(const ScenePlayer&) = delete;

    // The drawing context the host hands to the device before Connect.
    DeviceContext* Context() { return &gc_; }

    // Plays one command on the device, which must have its page open.
    void Play(IDevice* device, const SceneCommand& command);
    // Ends the levels the scene left open, innermost first.
    void Finish();

private:
    void SetAttribute(const SceneCommand& command);
    void SendContext(IDevice* device);
    void Draw(IDevice* device, const SceneCommand& command);

    DeviceContext gc_;
    // The colours the context points to; they live as long as the player.
    ColorValue lineColor_, edgeColor_, fillColor_, textColor_, markerColor_;
    bool pending_ = false; // attributes set and not sent yet
    std::vector<IDeviceLevel*> levels_;
};

// The run angle in radians for whole degrees, chosen so that the device,
// which turns by whole degrees, turns by exactly that many.
double TextAngleRadians(int degrees);

#endif
