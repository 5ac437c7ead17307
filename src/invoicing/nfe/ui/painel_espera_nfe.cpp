/*
 * Lays a translucent sheet with a text and a busy bar over a widget and disables that widget's
 * other children while it shows. The panel is built hidden as a child of the covered widget, which
 * must not be null, and follows its size through an event filter.
 */
#include "invoicing/nfe/ui/painel_espera_nfe.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace nfedesk {

PainelEsperaNFe::PainelEsperaNFe(QWidget* coberto, QString texto) : QWidget(coberto), m_coberto(coberto)
{
    setObjectName(QStringLiteral("PainelEsperaNFe"));
    // Without this attribute a QWidget subclass does not paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#PainelEsperaNFe { background: rgba(255, 255, 255, 210); }"));
    auto* l = new QVBoxLayout(this);
    l->addStretch();
    m_texto = new QLabel(texto, this);
    m_texto->setAlignment(Qt::AlignCenter);
    QFont f = m_texto->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    m_texto->setFont(f);
    l->addWidget(m_texto);
    auto* barra = new QProgressBar(this);
    barra->setRange(0, 0);  // runs until hidden
    barra->setTextVisible(false);
    l->addWidget(barra);
    l->addStretch();
    hide();
    coberto->installEventFilter(this);
}

QString PainelEsperaNFe::Texto() const
{
    return m_texto->text();
}

void PainelEsperaNFe::Mostrar(bool visivel)
{
    // Direct children are enough, since disabling a widget disables its descendants; child windows
    // such as dialogs stay usable.
    for (QObject* o : m_coberto->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != this && !w->isWindow())
            w->setEnabled(!visivel);
    if (visivel) {
        // The filter ignores resizes while hidden, so the size is taken afresh here.
        setGeometry(m_coberto->rect());
        raise();
        show();
    } else {
        hide();
    }
}

bool PainelEsperaNFe::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == m_coberto && evento->type() == QEvent::Resize && isVisible())
        setGeometry(m_coberto->rect());
    // Passed on unconsumed, so the covered widget still handles its own resize.
    return QWidget::eventFilter(alvo, evento);
}

}  // namespace nfedesk
