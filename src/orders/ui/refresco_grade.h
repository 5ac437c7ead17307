#pragma once
// A grid's refresh asked for by the edit of one of its cells: the grid cannot be rebuilt while the
// editor that wrote the cell still holds it, so the event loop runs the refresh once it has let go.
// A refresh still pending when the window opens an editor of its own (a new line) runs first, and a
// refresh never runs while an editor of the grid is open, since rebuilding the line would put its
// stored text back over what is being typed there: it waits for that editor to close.

#include <QObject>

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;
class QTableWidget;
class QWidget;

namespace orders::ui {

class RefrescoAdiado : public QObject {
public:
    // The grids the refresh rebuilds (the first one owns this object).
    explicit RefrescoAdiado(std::vector<QAbstractItemView*> grades);

    // The refresh to run (a refresh still pending is replaced: each rebuilds the whole grid).
    void Pedir(std::function<void()> refresco);
    // Runs the pending refresh now, if there is one.
    void Agora();
    bool Pendente() const { return static_cast<bool>(refresco_); }

private:
    void tentar();
    bool editorAberto() const;

    std::vector<QAbstractItemView*> grades_;
    std::function<void()> refresco_;
};

// The editor open in one of the view's cells, if any.
QWidget* EditorAberto(const QAbstractItemView* grade);
// Closes that editor without writing what was typed in it (the window is about to write the cell).
void DescartarEditor(QAbstractItemView* grade);

// F6 in a grid whose lines keep their key in the code cell (Qt::UserRole): the pending refresh runs,
// the current line (a new one by `incluir` when it has none) takes the code `pesquisar` chose, as if
// typed in that cell, over whatever its editor held.
void PesquisarCodigoNaLinha(QTableWidget* grade, int colunaCodigo, RefrescoAdiado& refresco, const std::function<void()>& incluir,
                            const std::function<std::optional<QString>()>& pesquisar);

}  // namespace orders::ui
