#include "pharmacy/ui/frm_consulta_movimentacao.h"

#include "platform/report/relatorio.h"
#include "platform/report/saida.h"
#include "reports/grade.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/mensagens.h"

#include <QButtonGroup>
#include <QColor>
#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace farmacia::ui {

namespace {

enum Escolha { kEntradas, kSaidas, kPerdas };

const char* const kConsultas[] = {
    "SELECT lancamento AS \"LANÇAMENTO\", numeronotafiscal AS \"Nº_NOTA\", datanotafiscal AS data_nota, cnpj, "
    "dta_recebe AS data_rec, CASE lancado WHEN 'S' THEN 'SIM' WHEN 'N' THEN 'NÃO' END AS \"LANÇADO\" "
    "FROM entrada1_sngpc WHERE datanotafiscal BETWEEN :pDe AND :pAte ORDER BY datanotafiscal, lancamento",
    "SELECT v.lancamento AS \"LANÇAMENTO\", tr.receita, v.numero_receita, v.data_prescricao AS \"DATA_PRESCRIÇÃO\", "
    "v.nome_prescritor AS prescritor, v.nro_reg_profissional AS \"Nº_REG_PROF\", v.conselho_profissional, v.uf_conselho, "
    "CASE v.uso_medicamento WHEN 1 THEN 'HUMANO' WHEN 2 THEN 'ANIMAL' END AS uso_medicamento, "
    "v.nome_comprador AS comprador, td.documento AS doc_comprador, v.nro_doc_comprador AS \"Nº_DOC_COMPRADOR\", "
    "v.orgao_exp_docto, v.uf_emissao_docto, v.data_venda, "
    "CASE v.lancado WHEN 'S' THEN 'SIM' WHEN 'N' THEN 'NÃO' END AS \"LANÇADO\", v.paciente, v.idade, "
    "CASE v.unidade_idade WHEN 1 THEN 'ANOS' WHEN 2 THEN 'MESES' END AS unidade_idade, "
    "CASE v.sexo WHEN 1 THEN 'MASCULINO' WHEN 2 THEN 'FEMININO' END AS sexo, v.cid10 "
    "FROM vendas1_sngpc v JOIN tipo_receita tr ON tr.valor = v.tipo_receita JOIN tipo_documento td ON td.valor = v.tipo_doc_comprador "
    "WHERE v.data_venda BETWEEN :pDe AND :pAte ORDER BY v.data_venda, v.lancamento",
    "SELECT DISTINCT p.lancamento AS \"LANÇAMENTO\", p.nrm, i.descricao, p.lote, p.qtd, p.data_perda AS data, t.perda, "
    "CASE p.lancado WHEN 'S' THEN 'SIM' WHEN 'N' THEN 'NÃO' END AS \"LANÇADO\" "
    "FROM perdas p JOIN inventario i ON i.nrm = p.nrm JOIN tipo_perda t ON t.valor = p.motivo_perda "
    "WHERE p.data_perda BETWEEN :pDe AND :pAte ORDER BY 6, 1",
};

const char* const kListas[] = {"TFrmManutencaoEntradasMedicamentos", "TFrmManutencaoSaidaMedicamentos", "TFrmManutencaoPerdas"};

QString legendaColuna(const QString& nome)
{
    return funcoes::PrimeiraLetraMaiscula(funcoes::TiraUnderline(nome.toLower()));
}

QString textoValor(const QVariant& v)
{
    if (v.isNull()) return QString();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

}  // namespace

TFrmConsulltaMovimentacao::TFrmConsulltaMovimentacao(QSqlDatabase db, QDate hoje, QWidget* parent) : QWidget(parent), db_(db)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Consulta de Movimentação"));
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* grupo = new QGroupBox(QStringLiteral("Consultar"));
    auto* gl = new QHBoxLayout(grupo);
    escolha_ = new QButtonGroup(this);
    const char* const rotulos[] = {"Entradas", "Saidas", "Perdas"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(rotulos[i]));
        escolha_->addButton(r, i);
        gl->addWidget(r);
    }
    escolha_->button(kEntradas)->setChecked(true);
    topo->addWidget(grupo);
    auto* periodo = new QGroupBox(QStringLiteral("Período"));
    auto* pl = new QHBoxLayout(periodo);
    de_ = new QDateEdit(hoje.addDays(-30));
    ate_ = new QDateEdit(hoje);
    for (QDateEdit* d : {de_, ate_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    pl->addWidget(new QLabel(QStringLiteral("De:")));
    pl->addWidget(de_);
    pl->addWidget(new QLabel(QStringLiteral("Até:")));
    pl->addWidget(ate_);
    topo->addWidget(periodo);
    topo->addStretch();
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
    topo->addWidget(imprimir, 0, Qt::AlignBottom);
    v->addLayout(topo);
    grade_ = new QTableWidget;
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    v->addWidget(grade_, 1);
    connect(escolha_, &QButtonGroup::idClicked, this, &TFrmConsulltaMovimentacao::Consultar);
    connect(de_, &QDateEdit::dateChanged, this, &TFrmConsulltaMovimentacao::Consultar);
    connect(ate_, &QDateEdit::dateChanged, this, &TFrmConsulltaMovimentacao::Consultar);
    connect(imprimir, &QPushButton::clicked, this, &TFrmConsulltaMovimentacao::Imprimir);
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        const int l = LancamentoDaLinha(linha);
        if (l > 0 && abrirLista) abrirLista(ClasseDaLista(), l);
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    resize(820, 440);
    Consultar();
}

QString TFrmConsulltaMovimentacao::ClasseDaLista() const
{
    return QString::fromLatin1(kListas[std::max(0, escolha_->checkedId())]);
}

int TFrmConsulltaMovimentacao::LancamentoDaLinha(int linha) const
{
    const QTableWidgetItem* it = linha >= 0 && grade_->columnCount() > 0 ? grade_->item(linha, 0) : nullptr;
    return it ? it->text().toInt() : 0;
}

void TFrmConsulltaMovimentacao::Consultar()
{
    if (!de_->date().isValid()) {
        funcoes::Alerta(QStringLiteral("Preencha a data!"));
        de_->setFocus();
        return;
    }
    if (!ate_->date().isValid()) {
        funcoes::Alerta(QStringLiteral("Preencha a data!"));
        ate_->setFocus();
        return;
    }
    try {
        QSqlQuery q(db_);
        funcoes::Executa(q, QString::fromUtf8(kConsultas[std::max(0, escolha_->checkedId())]),
                         {{QStringLiteral(":pDe"), de_->date()}, {QStringLiteral(":pAte"), ate_->date()}});
        const QSqlRecord r = q.record();
        grade_->clear();
        grade_->setRowCount(0);
        grade_->setColumnCount(r.count());
        QStringList legendas;
        int colLancado = -1;
        for (int c = 0; c < r.count(); ++c) {
            legendas << legendaColuna(r.fieldName(c));
            if (r.fieldName(c).toUpper() == QStringLiteral("LANÇADO")) colLancado = c;
        }
        grade_->setHorizontalHeaderLabels(legendas);
        QFont negrito = grade_->font();
        negrito.setBold(true);
        auto dados = std::make_shared<report::VisaoDados>(legendas);
        while (q.next()) {
            const int linha = grade_->rowCount();
            grade_->insertRow(linha);
            const QString lancado = colLancado >= 0 ? q.value(colLancado).toString() : QString();
            QVector<QVariant> valores;
            for (int c = 0; c < r.count(); ++c) {
                const QString t = textoValor(q.value(c));
                valores << t;
                auto* it = new QTableWidgetItem(t);
                if (lancado == QStringLiteral("SIM") || lancado == QStringLiteral("NÃO")) {
                    it->setFont(negrito);
                    it->setForeground(Qt::black);
                    it->setBackground(lancado == QStringLiteral("SIM") ? QColor(0xC0, 0xDC, 0xC0) : QColor(0xFF, 0xCA, 0xCA));
                }
                grade_->setItem(linha, c, it);
            }
            dados->adicionar(std::move(valores));
        }
        dados_ = dados;
    } catch (const std::exception& e) {
        // the rows of another period or kind never stay under the dates asked for
        grade_->setRowCount(0);
        dados_.reset();
        funcoes::Erro(QStringLiteral("Não foi possível consultar as movimentações: ") + QString::fromUtf8(e.what()));
    }
}

void TFrmConsulltaMovimentacao::Imprimir()
{
    if (!dados_) return;
    std::vector<relatorios::ColunaGrade> colunas;
    for (const QString& c : dados_->campos()) {
        relatorios::ColunaGrade g;
        g.legenda = c;
        g.campo = c;
        colunas.push_back(g);
    }
    relatorios::ModeloGrade modelo;
    modelo.definir(dados_, colunas);
    auto r = relatorios::relatorioDaGrade(modelo, windowTitle());
    report::ConfiguracaoSaida cfg;
    cfg.mostraSetup = false;
    const report::ResultadoSaida res = report::executar(*r, cfg);
    if (!res.erro.isEmpty()) funcoes::Erro(res.erro);
}

}  // namespace farmacia::ui
