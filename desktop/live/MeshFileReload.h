#pragma once

#include <QObject>

class MeshApp;
class SourceWatcher;

// A saved mesh file restarts the mesh window's mesh from it (its `mesh:` and `start:`); the window
// keeps its place, size and zoom, and the keys stay with the device of the same name. A file that
// cannot be played leaves the running mesh as it is and says where in red (file:line:column), and so
// does a save during a recording or a GIF capture, which would otherwise lose it.
class MeshFileReload : public QObject {
    Q_OBJECT
public:
    explicit MeshFileReload(MeshApp& app);

private:
    void fileSaved();

    MeshApp& app_;
    SourceWatcher* watcher_;
};
