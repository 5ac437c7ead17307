/*
 * Two windows over the programme's stored transactions: one reverses a sale with the service, the
 * other prints its linked coupon again. Both embed ListaTransacoesFP, which shows the rows, writes
 * edited cells straight to the database and tells which transaction is current by its key.
 * ContextoFP supplies the database, station, store, client and printer. The list's carregando_
 * flag has to be up whenever code changes cells, since the table reports those changes just as it
 * reports the operator's.
 */
#include "pharmacy/ui/frm_farmacia_popular.h"

#include "pharmacy/farmaciapopular/estorno_fp.h"
#include "pharmacy/farmaciapopular/solicitacao_fp.h"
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
#include <QTableWidget>
#include <QVBoxLayout>

namespace farmacia::ui {

ContextoFP ContextoFPDaEstacao(QSqlDatabase db, int estacao, int loja)
{
    ContextoFP c;
    c.db = db;
    c.estacao = estacao;
    c.loja = loja;
    // Mode and address are looked up at each call, and so is the printer port below, so a window
    // left open follows a changed setting.
    c.cliente = [db, estacao, loja] {
        return std::make_unique<popular::ClienteFP>(popular::EnderecoDoModo(popular::ModoFarmaciaPopular(db, estacao, loja)));
    };
    c.imprimir = [db, estacao](const QStringList& linhas, const QString& titulo) {
        return popular::ImprimirCupomVinculado(linhas, popular::PortaDaEstacao(db, estacao), titulo);
    };
    return c;
}

namespace {

void escFechaFP(QWidget* w)
{
    // The shortcut belongs to the window and dies with it. Both windows delete themselves on
    // closing, so Esc also frees them.
    auto* s = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, w, &QWidget::close);
}

// A button disabled with another caption while its work runs, restored whatever happened.
template <class F>
void comBotaoOcupado(QPushButton* b, const QString& ocupado, F&& trabalho)
{
    const QString texto = b->text();
    // A disabled button cannot start the same work twice while a message box inside it keeps the
    // event loop running.
    b->setEnabled(false);
    b->setText(ocupado);
    // A destructor does the restoring, so the caption and the enabled state come back even when
    // trabalho throws.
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

ListaTransacoesFP::ListaTransacoesFP(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGroupBox(QStringLiteral("Transações Realizadas Pelo Programa Farmacia Popular"));
    auto* gv = new QVBoxLayout(g);
    // The column order is a contract: aoMudarCelula passes the column number on to say which field
    // to write, and colorir reads the reversal state from column 2.
    grade_ = new QTableWidget(0, 6);
    grade_->setHorizontalHeaderLabels({QStringLiteral("Cupom"), QStringLiteral("Autorizada"), QStringLiteral("Estornada"),
                                       QStringLiteral("Emissão"), QStringLiteral("CPF Paciente"),
                                       QStringLiteral("Numero da Autorização")});
    // Cells can be edited in place, and a finished edit is written at once through itemChanged;
    // there is no separate save.
    grade_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->horizontalHeader()->setStretchLastSection(true);
    gv->addWidget(grade_);
    v->addWidget(g);
    connect(grade_, &QTableWidget::itemChanged, this, &ListaTransacoesFP::aoMudarCelula);
}

void ListaTransacoesFP::aoMudarCelula(QTableWidgetItem* item)
{
    if (carregando_ || !item) return;
    // The key sits in the first cell's UserRole, whichever column was edited. Without a positive
    // key nothing is written.
    const QTableWidgetItem* chave = grade_->item(item->row(), 0);
    const int pk = chave ? chave->data(Qt::UserRole).toInt() : 0;
    if (pk <= 0) return;
    QString recusa;
    try {
        // Returns an empty text when the value was stored and the reason when it was refused. An
        // exception is turned into such a reason, so both take the same way back.
        recusa = popular::GravarCampoTransacaoFP(db_, pk, item->column(), item->text());
    } catch (const std::exception& e) {
        recusa = funcoes::MensagemErroUsuario(e);
    }
    // The lines below change the cell again; without the flag each change would re-enter this slot
    // and write once more.
    carregando_ = true;
    if (recusa.isEmpty()) {
        // UserRole + 1 remembers the last accepted text for undoing a refusal. Typing " S " and
        // having it accepted leaves "S" both there and in the cell; a refused "X" after that puts
        // "S" back.
        item->setData(Qt::UserRole + 1, item->text().trimmed());
        item->setText(item->text().trimmed());
    } else {
        item->setText(item->data(Qt::UserRole + 1).toString());  // what the row holds
    }
    carregando_ = false;
    // The message comes after the flag is down, so edits are heard again. A refused row keeps its
    // colours, as its content did not change.
    if (!recusa.isEmpty()) return funcoes::Alerta(recusa);
    colorir(item->row());
}

// A reversed sale in white on light red, any other in black on light green, bold.
void ListaTransacoesFP::colorir(int linha)
{
    const QTableWidgetItem* e = grade_->item(linha, 2);
    const bool estornada = e && e->text() == QLatin1String("S");
    // The earlier value is put back rather than false, so a caller that already raised the flag
    // keeps it. Setting a colour also fires itemChanged, which would otherwise write the cell.
    const bool antes = carregando_;
    carregando_ = true;
    for (int c = 0; c < grade_->columnCount(); ++c) {
        QTableWidgetItem* it = grade_->item(linha, c);
        if (!it) continue;
        it->setBackground(estornada ? QColor(0xFF, 0x80, 0x80) : QColor(0xC0, 0xDC, 0xC0));
        it->setForeground(estornada ? Qt::white : Qt::black);
    }
    carregando_ = antes;
}

void ListaTransacoesFP::Carregar(const std::vector<popular::TransacaoFP>& transacoes)
{
    // Stays up for the whole fill, or the loaded values would be taken for edits and written back.
    carregando_ = true;
    grade_->setRowCount(0);
    QFont negrito = grade_->font();
    negrito.setBold(true);
    for (const popular::TransacaoFP& t : transacoes) {
        const int r = grade_->rowCount();
        grade_->insertRow(r);
        const bool estornada = t.estornada == QLatin1String("S");
        const QStringList textos = {t.numeroCupom, t.autorizada, t.estornada, t.emissao.toString(QStringLiteral("dd/MM/yyyy")),
                                    t.cpfPaciente, t.numeroAutorizacao};
        for (int c = 0; c < textos.size(); ++c) {
            auto* it = new QTableWidgetItem(textos[c]);
            // Just the first column carries the key, which is why PkAtual and aoMudarCelula look
            // there.
            if (c == 0) it->setData(Qt::UserRole, t.pk);
            it->setData(Qt::UserRole + 1, textos[c]);
            it->setFont(negrito);
            it->setBackground(estornada ? QColor(0xFF, 0x80, 0x80) : QColor(0xC0, 0xDC, 0xC0));
            it->setForeground(estornada ? Qt::white : Qt::black);
            grade_->setItem(r, c, it);
        }
    }
    // Makes the newest fill's first row current, so the windows' buttons have a transaction to act
    // on without a click.
    if (grade_->rowCount() > 0) grade_->setCurrentCell(0, 0);
    carregando_ = false;
}

int ListaTransacoesFP::PkAtual() const
{
    // Gives 0 when no row is current or the list is empty; both buttons' handlers stop at a key of
    // zero or below.
    const QTableWidgetItem* it = grade_->currentRow() >= 0 ? grade_->item(grade_->currentRow(), 0) : nullptr;
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

TFrmEstornoFP::TFrmEstornoFP(ContextoFP contexto, QWidget* parent) : QWidget(parent), c_(std::move(contexto))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Estorno Farmacia popular"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Mostrar Vendas do Periodo")));
    auto* periodo = new QHBoxLayout;
    // Starts with the last seven days. The dates come from c_, because contexto has already been
    // moved from, and they are set before the signals are connected so that the list loads once.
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
    lista_ = new ListaTransacoesFP(c_.db);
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
        lista_->Carregar(popular::TransacoesFP(c_.db, std::pair{de_->date(), ate_->date()}));
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

void TFrmEstornoFP::Estornar()
{
    // Taken before the work starts, so the reversal keeps to the row that was current when the
    // button was pressed.
    const int pk = lista_->PkAtual();
    if (pk <= 0) return;
    comBotaoOcupado(estornar_, QStringLiteral("Aguarde...Estornando"), [&] {
        popular::ResultadoEstornoFP r;
        try {
            auto cliente = c_.cliente();
            r = popular::EstornarFP(c_.db, *cliente, c_.estacao, c_.loja, pk);
        } catch (const std::exception&) {
            // Any exception, including one from creating the client, becomes this general message;
            // its own text is not shown. An ordinary refusal arrives in r.mensagem instead.
            r.mensagem = QStringLiteral("Ocorreu Algum Problema Durante o Estorno");
        }
        funcoes::Alerta(r.mensagem);
    });
    // Reloads after a failure too, so the grid shows what the database holds. The rows are
    // rebuilt, so the first one becomes current again.
    Carregar();
}

TFrmReimprimeCupomFP::TFrmReimprimeCupomFP(ContextoFP contexto, QWidget* parent) : QWidget(parent), c_(std::move(contexto))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Reimpressão de Cupom Vinculado "));
    auto* v = new QVBoxLayout(this);
    lista_ = new ListaTransacoesFP(c_.db);
    v->addWidget(lista_, 1);
    imprimir_ = new QPushButton(QStringLiteral("Reimprimir Cupom Vinculado"));
    v->addWidget(imprimir_, 0, Qt::AlignRight);
    connect(imprimir_, &QPushButton::clicked, this, &TFrmReimprimeCupomFP::Reimprimir);
    escFechaFP(this);
    resize(720, 400);
    try {
        // No period is passed, unlike in the reversal window, and the list is loaded just once, on
        // opening.
        lista_->Carregar(popular::TransacoesFP(c_.db, std::nullopt));
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

// False when no row is current or when reading or printing throws, the latter after a message;
// otherwise the printer function's own answer.
bool TFrmReimprimeCupomFP::Reimprimir()
{
    const int pk = lista_->PkAtual();
    if (pk <= 0) return false;
    bool ok = false;
    comBotaoOcupado(imprimir_, QStringLiteral("Imprimindo Aguarde..."), [&] {
        try {
            // The window title goes along as the print's title, so changing the caption changes
            // that as well.
            ok = c_.imprimir(popular::LinhasCupomVinculado(popular::CupomVinculadoFP(c_.db, pk)), windowTitle());
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        }
    });
    return ok;
}

}  // namespace farmacia::ui
