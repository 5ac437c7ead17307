#include "pharmacy/ui/frm_farmacia_popular.h"

#include "pharmacy/farmaciapopular/estorno_fp.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QColor>
#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace farmacia::ui {

ContextoFP ContextoFPDaEstacao(QSqlDatabase db, int estacao, int loja)
{
    ContextoFP c;
    c.db = db;
    c.estacao = estacao;
    c.loja = loja;
    c.cliente = [db, estacao, loja] {
        const QString modo =
            funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(farmaciapopular_modo, '') FROM parametros_nota "
                                             "WHERE estacao = :pE AND loja = :pL"),
                              {{QStringLiteral(":pE"), estacao}, {QStringLiteral(":pL"), loja}}, db)
                .toString();
        return std::make_unique<popular::ClienteFP>(popular::EnderecoDoModo(modo));
    };
    c.imprimir = [db, estacao](const QStringList& linhas, const QString& titulo) {
        const QString porta = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(porta, '') FROM parametros_venda "
                                                               "WHERE estacao = :pE"),
                                                {{QStringLiteral(":pE"), estacao}}, db)
                                  .toString();
        return popular::ImprimirCupomVinculado(linhas, porta, titulo);
    };
    return c;
}

namespace {

void escFechaFP(QWidget* w)
{
    auto* s = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, w, &QWidget::close);
}

// A button disabled with another caption while its work runs, restored whatever happened.
template <class F>
void comBotaoOcupado(QPushButton* b, const QString& ocupado, F&& trabalho)
{
    const QString texto = b->text();
    b->setEnabled(false);
    b->setText(ocupado);
    struct Restaura {
        QPushButton* b;
        QString t;
        ~Restaura()
        {
            b->setText(t);
            b->setEnabled(true);
        }
    } restaura{b, texto};
    trabalho();
}

}  // namespace

ListaTransacoesFP::ListaTransacoesFP(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGroupBox(QStringLiteral("Transações Realizadas Pelo Programa Farmacia Popular"));
    auto* gv = new QVBoxLayout(g);
    grade_ = new QTableWidget(0, 6);
    grade_->setHorizontalHeaderLabels({QStringLiteral("Cupom"), QStringLiteral("Autorizada"), QStringLiteral("Estornada"),
                                       QStringLiteral("Emissão"), QStringLiteral("CPF Paciente"),
                                       QStringLiteral("Numero da Autorização")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->horizontalHeader()->setStretchLastSection(true);
    gv->addWidget(grade_);
    v->addWidget(g);
}

void ListaTransacoesFP::Carregar(QSqlDatabase db, const QString& sql,
                                 const std::vector<std::pair<QString, QVariant>>& parametros)
{
    grade_->setRowCount(0);
    QSqlQuery q(db);
    funcoes::Executa(q, sql, parametros);
    QFont negrito = grade_->font();
    negrito.setBold(true);
    while (q.next()) {
        const int r = grade_->rowCount();
        grade_->insertRow(r);
        const bool estornada = q.value(2).toString() == QLatin1String("S");
        const QStringList textos = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    q.value(3).toDate().toString(QStringLiteral("dd/MM/yyyy")), q.value(4).toString(),
                                    q.value(5).toString()};
        for (int c = 0; c < textos.size(); ++c) {
            auto* it = new QTableWidgetItem(textos[c]);
            if (c == 0) it->setData(Qt::UserRole, q.value(6).toInt());
            it->setFont(negrito);
            it->setBackground(estornada ? QColor(0xFF, 0x80, 0x80) : QColor(0xC0, 0xDC, 0xC0));
            it->setForeground(estornada ? Qt::white : Qt::black);
            grade_->setItem(r, c, it);
        }
    }
    if (grade_->rowCount() > 0) grade_->setCurrentCell(0, 0);
}

int ListaTransacoesFP::PkAtual() const
{
    const QTableWidgetItem* it = grade_->currentRow() >= 0 ? grade_->item(grade_->currentRow(), 0) : nullptr;
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

namespace {

const QString kColunasFP = QStringLiteral(
    "SELECT numero_cupom, autorizada, estornada, data_emissao, cpf_paciente, numero_autorizacao, pk FROM farmacia_popular ");

}  // namespace

TFrmEstornoFP::TFrmEstornoFP(ContextoFP contexto, QWidget* parent) : QWidget(parent), c_(std::move(contexto))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Estorno Farmacia popular"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Mostrar Vendas do Periodo")));
    auto* periodo = new QHBoxLayout;
    de_ = new QDateEdit(c_.hoje().addDays(-7));
    ate_ = new QDateEdit(c_.hoje());
    for (QDateEdit* d : {de_, ate_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    periodo->addWidget(new QLabel(QStringLiteral("De:")));
    periodo->addWidget(de_);
    periodo->addWidget(new QLabel(QStringLiteral("Ate:")));
    periodo->addWidget(ate_);
    periodo->addStretch();
    v->addLayout(periodo);
    lista_ = new ListaTransacoesFP;
    v->addWidget(lista_, 1);
    estornar_ = new QPushButton(QStringLiteral("Estornar Venda no DataSus"));
    v->addWidget(estornar_, 0, Qt::AlignRight);
    connect(de_, &QDateEdit::dateChanged, this, &TFrmEstornoFP::Carregar);
    connect(ate_, &QDateEdit::dateChanged, this, &TFrmEstornoFP::Carregar);
    connect(estornar_, &QPushButton::clicked, this, &TFrmEstornoFP::Estornar);
    escFechaFP(this);
    resize(720, 400);
    Carregar();
}

void TFrmEstornoFP::Carregar()
{
    try {
        lista_->Carregar(c_.db,
                         kColunasFP + QStringLiteral("WHERE data_emissao BETWEEN :pDe AND :pAte ORDER BY data_emissao DESC, pk DESC"),
                         {{QStringLiteral(":pDe"), de_->date()}, {QStringLiteral(":pAte"), ate_->date()}});
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
    }
}

void TFrmEstornoFP::Estornar()
{
    const int pk = lista_->PkAtual();
    if (pk <= 0) return;
    comBotaoOcupado(estornar_, QStringLiteral("Aguarde...Estornando"), [&] {
        popular::ResultadoEstornoFP r;
        try {
            auto cliente = c_.cliente();
            r = popular::EstornarFP(c_.db, *cliente, c_.estacao, c_.loja, pk);
        } catch (const std::exception&) {
            r.mensagem = QStringLiteral("Ocorreu Algum Problema Durante o Estorno");
        }
        funcoes::Alerta(r.mensagem);
    });
    Carregar();
}

TFrmReimprimeCupomFP::TFrmReimprimeCupomFP(ContextoFP contexto, QWidget* parent) : QWidget(parent), c_(std::move(contexto))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Reimpressão de Cupom Vinculado "));
    auto* v = new QVBoxLayout(this);
    lista_ = new ListaTransacoesFP;
    v->addWidget(lista_, 1);
    imprimir_ = new QPushButton(QStringLiteral("Reimprimir Cupom Vinculado"));
    v->addWidget(imprimir_, 0, Qt::AlignRight);
    connect(imprimir_, &QPushButton::clicked, this, &TFrmReimprimeCupomFP::Reimprimir);
    escFechaFP(this);
    resize(720, 400);
    try {
        lista_->Carregar(c_.db, kColunasFP + QStringLiteral("ORDER BY data_emissao DESC, pk DESC"), {});
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
    }
}

bool TFrmReimprimeCupomFP::Reimprimir()
{
    const int pk = lista_->PkAtual();
    if (pk <= 0) return false;
    bool ok = false;
    comBotaoOcupado(imprimir_, QStringLiteral("Imprimindo Aguarde..."), [&] {
        try {
            const QString cupom = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(cupom_vinculado, '') FROM farmacia_popular "
                                                                   "WHERE pk = :pPK"),
                                                    {{QStringLiteral(":pPK"), pk}}, c_.db)
                                      .toString();
            ok = c_.imprimir(popular::LinhasCupomVinculado(cupom), windowTitle());
        } catch (const std::exception& e) {
            funcoes::Erro(QString::fromUtf8(e.what()));
        }
    });
    return ok;
}

}  // namespace farmacia::ui
