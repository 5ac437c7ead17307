/*
 * Builds a small window that raises or lowers product prices by a percentage or by an amount in
 * reais, and runs the change when its button is clicked. The radio buttons are the only record of
 * the two choices: they are read afresh for the value's tooltip and again when the change is
 * applied. A click must pass the value check, the zero check and two confirmations before the
 * update rule is called, and either outcome ends in a message.
 */
#include "products/movimentos/ui/frmatualizaprecos.h"
#include "products/movimentos/ui/teclas_movimentos.h"

#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace movimentos_ui {

TFrmAtualizaPrecos::TFrmAtualizaPrecos(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QWidget* parent)
    : QWidget(parent), m_db(db), m_sessao(std::move(sessao))
{
    setObjectName(QStringLiteral("FrmAtualizaPrecos"));
    setWindowTitle(QStringLiteral("Atualizar Valor dos Produtos"));
    // Takes the button pointers by reference, so these calls are what set the four radio members;
    // they must run before anything connects to or reads them. The first button of each pair
    // starts checked, so the window opens on percentage and increase.
    const auto grupo = [this](const char* nome, const QString& titulo, QRadioButton*& a, const QString& ta, QRadioButton*& b,
                              const QString& tb) {
        auto* g = new QGroupBox(titulo, this);
        g->setObjectName(QString::fromLatin1(nome));
        a = new QRadioButton(ta, g);
        b = new QRadioButton(tb, g);
        a->setChecked(true);
        auto* l = new QHBoxLayout(g);
        l->addWidget(a);
        l->addWidget(b);
        auto* bg = new QButtonGroup(g);
        bg->addButton(a);
        bg->addButton(b);
        return g;
    };
    QGroupBox* tipo = grupo("Tipo_Valor", QStringLiteral("Tipo de Alteração no Valor"), valorPercentual,
                            QStringLiteral("Valor em %"), valorReais, QStringLiteral("Valor em R$"));
    QGroupBox* direcao = grupo("Tipo_Reajuste", QStringLiteral("Acres./Desc."), acrescentar, QStringLiteral("Acrescentar"),
                               descontar, QStringLiteral("Descontar"));
    Valor = new funcoes::EditorValor(QStringLiteral("Valor"), this, false, 4);
    Valor->DefinirRotulo(QStringLiteral("Valor"));
    reajuste = new QPushButton(QStringLiteral("Aplicar Reajuste"), this);
    reajuste->setObjectName(QStringLiteral("reajuste"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(tipo);
    v->addWidget(direcao);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Valor"), Valor);
    v->addLayout(f);
    v->addWidget(reajuste);
    v->addStretch();
    const auto formato = [this] { Valor->setToolTip(FormatoValor()); };
    // Switching one pair toggles both of its buttons, so the tooltip is set twice; the last run
    // sees the settled choice.
    for (QRadioButton* r : {valorPercentual, valorReais, acrescentar, descontar}) connect(r, &QRadioButton::toggled, this, formato);
    // The default choices were checked before the connections existed, so the first tooltip has to
    // be set by hand.
    formato();
    connect(reajuste, &QPushButton::clicked, this, &TFrmAtualizaPrecos::reajusteClick);
}

// Looks only at the first button of each pair and takes unchecked to mean the other. reajusteClick
// maps the buttons the same way, so a new option must be added in both.
QString TFrmAtualizaPrecos::FormatoValor() const
{
    return movimentos::FormatoValorReajuste(
        valorPercentual->isChecked() ? movimentos::TipoReajuste::Percentual : movimentos::TipoReajuste::Valor,
        acrescentar->isChecked() ? movimentos::DirecaoReajuste::Acrescentar : movimentos::DirecaoReajuste::Descontar);
}

void TFrmAtualizaPrecos::reajusteClick()
{
    if (!funcoes::ConferirValores({Valor})) return;
    const Currency valor = Valor->Valor();
    if (valor == Currency()) {
        funcoes::Alerta(QStringLiteral("Informe o Valor a acrescentarinos preços"));
        Valor->setFocus();
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente alterar o valor de todos os Produtos?"))) return;
    if (!funcoes::Pergunta(QStringLiteral("Tem certeza desta Operação?"))) return;
    // Stays disabled while the update runs; both outcomes enable it again before showing their
    // message.
    reajuste->setEnabled(false);
    try {
        movimentos::AplicarReajuste(
            m_db, m_sessao, valorPercentual->isChecked() ? movimentos::TipoReajuste::Percentual : movimentos::TipoReajuste::Valor,
            acrescentar->isChecked() ? movimentos::DirecaoReajuste::Acrescentar : movimentos::DirecaoReajuste::Descontar,
            Decimal::fromCurrency(valor));
        reajuste->setEnabled(true);
        funcoes::Alerta(QStringLiteral("Preços atualizados com sucesso"));
        // Cleared only on success, so after a failure the typed value is still there.
        Valor->clear();
    } catch (const std::exception& e) {
        reajuste->setEnabled(true);
        // applied again over an update that did stand, every price would rise twice
        funcoes::Alerta(funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("os preços eram atualizados"), QStringLiteral("os preços foram alterados"),
             QStringLiteral("o preço de alguns produtos"), QStringLiteral("atualizar de novo, que somaria outro reajuste"),
             {}}));
    }
}

void TFrmAtualizaPrecos::keyPressEvent(QKeyEvent* e)
{
    if (!TeclaFormMovimentos(this, e)) QWidget::keyPressEvent(e);
}

}  // namespace movimentos_ui
