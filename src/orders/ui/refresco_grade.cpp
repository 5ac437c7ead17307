/*
 * Holds at most one pending refresh for a group of grids and runs it from the event loop once no
 * cell editor is visible in them. Pedir and each closing editor queue an attempt through tentar,
 * while Agora runs the refresh at once, without looking at editors. PesquisarCodigoNaLinha relies
 * on Agora to work on up-to-date lines.
 */
#include "orders/ui/refresco_grade.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QTableWidget>
#include <QTimer>

namespace orders::ui {

// grades must not be empty. The base is initialised before grades_, so front() is read before the
// vector is moved.
RefrescoAdiado::RefrescoAdiado(std::vector<QAbstractItemView*> grades) : QObject(grades.front()), grades_(std::move(grades))
{
    // an editor that closes may have been what held the refresh back
    for (QAbstractItemView* g : grades_)
        connect(g->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this] { QTimer::singleShot(0, this, [this] { tentar(); }); });
}

void RefrescoAdiado::Pedir(std::function<void()> refresco)
{
    refresco_ = std::move(refresco);
    // Two requests in one pass queue two attempts: the first runs the latest refresh, the second
    // finds none.
    QTimer::singleShot(0, this, [this] { tentar(); });
}

void RefrescoAdiado::Agora()
{
    if (!refresco_) return;
    // Taken out before the call, so a refresh that itself calls Pedir leaves its new request
    // pending.
    const auto f = std::move(refresco_);
    refresco_ = nullptr;
    f();
}

void RefrescoAdiado::tentar()
{
    if (refresco_ && !editorAberto()) Agora();
}

bool RefrescoAdiado::editorAberto() const
{
    for (const QAbstractItemView* g : grades_)
        if (EditorAberto(g)) return true;
    return false;
}

QWidget* EditorAberto(const QAbstractItemView* grade)
{
    // a cell's editor is a child of the view's viewport, shown while it edits and hidden once released
    for (QObject* o : grade->viewport()->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible()) return w;
    return nullptr;
}

void DescartarEditor(QAbstractItemView* grade)
{
    if (QWidget* w = EditorAberto(grade)) emit grade->itemDelegate()->closeEditor(w, QAbstractItemDelegate::RevertModelCache);
}

void PesquisarCodigoNaLinha(QTableWidget* grade, int colunaCodigo, RefrescoAdiado& refresco, const std::function<void()>& incluir,
                            const std::function<std::optional<QString>()>& pesquisar)
{
    refresco.Agora();
    const auto pkDe = [&](int r) {
        const QTableWidgetItem* it = r < 0 ? nullptr : grade->item(r, colunaCodigo);
        return it ? it->data(Qt::UserRole).toInt() : 0;
    };
    if (!pkDe(grade->currentRow())) incluir();
    // Read again because incluir may have moved the cursor; if the line still has no key, the
    // search does not open.
    const int r = grade->currentRow();
    if (!pkDe(r)) return;
    const auto codigo = pesquisar();
    if (!codigo) return;
    // The editor goes first, so that its text cannot be written over the chosen code.
    DescartarEditor(grade);
    grade->item(r, colunaCodigo)->setText(*codigo);
}

}  // namespace orders::ui
