#include "relatoriocaixa.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

namespace relatorios {

RelatorioCaixaForm::RelatorioCaixaForm(const QString& caption, QSqlDatabase db, const OpcoesCaixa& opcoes, QWidget* parent)
    : ReportForm(caption, db, parent), opcoes_(opcoes)
{
    obsComDoisPontos = true;
    move(0, 0);
    if (opcoes_.comCaixa) {
        caixa = new QComboBox(this);
        caixa->setObjectName(QStringLiteral("caixa"));
        adicionarFiltro(QStringLiteral("Caixa"), caixa);
    }
    if (opcoes_.comTurno) {
        turno = new QComboBox(this);
        turno->setObjectName(QStringLiteral("turno"));
        adicionarFiltro(QStringLiteral("Turno"), turno);
    }
    preencherListas();
}

namespace {

void preencher(QComboBox* lista, const QStringList& itens, bool minimoDois)
{
    lista->clear();
    lista->addItem(QStringLiteral("TODOS"));
    const bool poucos = minimoDois && itens.size() < 2;
    if (!poucos) lista->addItems(itens);
    lista->setEnabled(!poucos);
    lista->setCurrentIndex(0);
}

}  // namespace

void RelatorioCaixaForm::preencherListas()
{
    // Stations need two entries just when they come from OrigemEstacoes::Caixa; from another
    // origin a single station can still be chosen.
    if (caixa) preencher(caixa, EstacoesDoCaixa(db(), opcoes_.origem), opcoes_.origem == OrigemEstacoes::Caixa);
    if (turno) preencher(turno, TurnosDoCaixa(db()), true);
}

void RelatorioCaixaForm::filtroPeriodo(MontadorConsulta& m, const QString& coluna) const
{
    m.add(QStringLiteral(" AND (%1 BETWEEN :pDe AND :pAte) ").arg(coluna));
    bindPeriodo(m);
}

void RelatorioCaixaForm::filtroEstacao(MontadorConsulta& m, const QString& alias) const
{
    if (!caixa || caixa->currentIndex() <= 0) return;
    m.filtro(QStringLiteral(" AND %1.estacao = :wESTACAO ").arg(alias), QStringLiteral(":wESTACAO"), caixa->currentText().trimmed().toInt());
}

void RelatorioCaixaForm::filtroTurno(MontadorConsulta& m, const QString& alias) const
{
    // isHidden is true when the list was hidden on purpose, not merely because the form is not on
    // screen yet, so a choice made before showing the form still counts.
    if (!turno || turno->isHidden() || turno->currentIndex() <= 0) return;
    m.filtro(QStringLiteral(" AND %1.turno = :wTURNO ").arg(alias), QStringLiteral(":wTURNO"), turno->currentText().trimmed().toInt());
}

// Binds both ends in either case, as the statement names both parameters: station 3 gives 3 and 3.
void RelatorioCaixaForm::faixaEstacao(MontadorConsulta& m) const
{
    if (caixa && caixa->currentIndex() > 0) {
        const int e = caixa->currentText().trimmed().toInt();
        m.bind(QStringLiteral(":pDEE"), e);
        m.bind(QStringLiteral(":pATEE"), e);
        return;
    }
    const auto [de, ate] = FaixaDeEstacoesDoCaixa(db());
    m.bind(QStringLiteral(":pDEE"), de);
    m.bind(QStringLiteral(":pATEE"), ate);
}

QPushButton* RelatorioCaixaForm::adicionarExportacao(const QString& texto,
                                                    std::function<void(int&, const std::function<void()>&)> exportar,
                                                    bool comProgresso, const QString& textoGerando)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QStringLiteral("exportar"));
    // The stretch is at position 0, so the button lands just before Confirmar.
    botoes()->insertWidget(1, b);
    if (comProgresso && !progresso) {
        progresso = new QProgressBar(this);
        progresso->setValue(0);
        botoes()->insertWidget(0, progresso, 1);
    }
    connect(b, &QPushButton::clicked, this, [this, b, texto, textoGerando, exportar] {
        b->setEnabled(false);
        b->setText(textoGerando);
        // The destructor puts back text and state on return and on an exception alike.
        struct Restaura {
            QPushButton* b;
            QString texto;
            ~Restaura() { b->setText(texto); b->setEnabled(true); }
        } restaura{b, texto};
        int total = 0;
        int feitos = 0;
        // The export sets total before its first step. The maximum is at least 1 because a range
        // of 0 to 0 makes QProgressBar show a busy indicator instead of progress.
        exportar(total, [this, &total, &feitos] {
            if (!progresso) return;
            progresso->setMaximum(std::max(1, total));
            progresso->setValue(++feitos);
        });
    });
    return b;
}

}  // namespace relatorios
