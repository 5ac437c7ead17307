/*
 * Lists expenses for a period and lets the clerk edit them in the table, writing a row as soon as
 * one of its cells changes. lidas_ runs parallel to the table: entry r holds the values of row r
 * as last read or written, and an entry without "id" is a row not yet inserted. Changes arrive
 * through cellChanged or the Pago combo at linhaEditada, which checks, inserts or updates, then
 * redraws the row. preenchendo_ must be true while code fills cells, or each text set would be
 * taken for an edit.
 */
#include "frm_outras_despesas.h"

#include "reports/campos.h"
#include "reports/declaracao.h"
#include "reports/servicos.h"

#include "platform/decimal.h"
#include "platform/report/saida.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace relatorios_financeiro {

namespace {

// These values are used directly as column numbers, so their order must match the header labels
// set in the constructor. Pago holds a combo box in the cell instead of an item.
enum ColunaDespesa { Emissao, Vencimento, Valor, Historico, Pago };

std::optional<QDate> dataDespesa(const QLineEdit* e) { return relatorios::lerData(e->text()); }

QLineEdit* periodoDespesa(QWidget* pai, const QString& nome, const QDate& hoje)
{
    QLineEdit* e = relatorios::editorData(pai, nome);
    e->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    return e;
}

// A null date gives an empty cell. 3 February 2024 gives "03/02/2024", the same form the period
// fields use.
QString textoData(const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

Tfrmoutrasdespesas::Tfrmoutrasdespesas(QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), hoje_(hoje ? hoje() : QDate::currentDate())
{
    setObjectName(QStringLiteral("frmoutrasdespesas"));
    setWindowTitle(QStringLiteral("OUTRAS DESPESAS"));
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* periodo = new QGroupBox(QStringLiteral("Periodo de trabalho"), this);
    auto* pl = new QHBoxLayout(periodo);
    ini = periodoDespesa(periodo, QStringLiteral("ini"), hoje_);
    fim = periodoDespesa(periodo, QStringLiteral("Fim"), hoje_);
    pl->addWidget(new QLabel(QStringLiteral("De :"), periodo));
    pl->addWidget(ini);
    pl->addWidget(new QLabel(QStringLiteral("Até:"), periodo));
    pl->addWidget(fim);
    topo->addWidget(periodo);
    auto* contas = new QGroupBox(QStringLiteral("Contas Pagas"), this);
    auto* cl = new QHBoxLayout(contas);
    pagas = new QButtonGroup(this);
    int i = 0;
    // The ids follow the order of the texts: 0 for Sim, 1 for Não and 2 for Todas. valorPagas
    // translates these numbers, so reordering the texts means changing it too.
    for (const char* t : {"Sim", "Não", "Todas"}) {
        auto* b = new QRadioButton(QString::fromUtf8(t), contas);
        pagas->addButton(b, i++);
        cl->addWidget(b);
    }
    pagas->button(0)->setChecked(true);
    topo->addWidget(contas);
    topo->addStretch();
    v->addLayout(topo);
    lista = new QTableWidget(0, 5, this);
    lista->setHorizontalHeaderLabels({QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Histórico"),
                                      QStringLiteral("Pago")});
    lista->horizontalHeader()->setSectionResizeMode(Historico, QHeaderView::Stretch);
    v->addWidget(lista, 1);
    auto* botoes = new QHBoxLayout;
    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), this);
    excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), this);
    relatorio = new QPushButton(QStringLiteral("Relatório "), this);
    for (QPushButton* b : {incluir, excluir, relatorio}) botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);
    connect(incluir, &QPushButton::clicked, this, &Tfrmoutrasdespesas::incluirClick);
    connect(excluir, &QPushButton::clicked, this, &Tfrmoutrasdespesas::excluirClick);
    connect(relatorio, &QPushButton::clicked, this, &Tfrmoutrasdespesas::relatorioClick);
    // The signals are connected after the fields have their starting dates, so opening the form
    // reads the list once, by the call at the end. From here on each keystroke calls listar, which
    // does nothing until both texts are dates.
    connect(ini, &QLineEdit::textChanged, this, [this] { listar(); });
    connect(fim, &QLineEdit::textChanged, this, [this] { listar(); });
    connect(pagas, &QButtonGroup::idClicked, this, [this] { pagasMudou(); });
    // cellChanged is emitted for texts set by code as well as by the clerk; linhaEditada tells
    // them apart by preenchendo_.
    connect(lista, &QTableWidget::cellChanged, this, [this](int linha, int) { linhaEditada(linha); });
    listar();
}

QString Tfrmoutrasdespesas::valorPagas() const
{
    switch (pagas->checkedId()) {
        case 0: return QStringLiteral("S");
        case 1: return QStringLiteral("N");
        default: return QStringLiteral("T");
    }
}

// A null result stands for two cases: a row outside the list, such as the -1 the table gives when
// no cell is current, and a new row that has no key yet.
QVariant Tfrmoutrasdespesas::idDaLinha(int linha) const
{
    return linha >= 0 && linha < int(lidas_.size()) ? lidas_[size_t(linha)].value(QStringLiteral("id")) : QVariant();
}

// Rebuilds the table and lidas_ together from the database, so a new row that was never written
// disappears. If a date is incomplete or the reading fails, it returns before touching the present
// list.
void Tfrmoutrasdespesas::listar()
{
    const auto de = dataDespesa(ini), ate = dataDespesa(fim);
    if (!de || !ate) return;
    std::shared_ptr<report::VisaoDados> d;
    try {
        d = lerOutrasDespesas(db_, *de, *ate, valorPagas());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    preenchendo_ = true;
    lista->setRowCount(0);
    lidas_.clear();
    for (int r = 0; r < d->quantidade(); ++r) {
        relatorios::LinhaLida l;
        // Field names are put in lower case because the other methods look the values up as "id",
        // "data", "valor" and so on.
        for (const QString& c : d->campos()) l[c.toLower()] = d->linha(r)[d->indice(c)];
        lidas_.push_back(l);
        lista->insertRow(r);
        preencherLinha(r, l);
    }
    preenchendo_ = false;
}

void Tfrmoutrasdespesas::preencherLinha(int linha, const relatorios::LinhaLida& l)
{
    // The former value is restored at the end instead of plain false. listar and incluirClick call
    // this with the flag already set, and clearing it here would end their protection halfway
    // through.
    const bool antes = preenchendo_;
    preenchendo_ = true;
    // the cells are kept (a cell may be the one whose change is being handled), their texts replaced
    const auto celula = [&](int coluna, const QString& texto) {
        QTableWidgetItem* item = lista->item(linha, coluna);
        if (!item) {
            item = new QTableWidgetItem;
            if (coluna == Valor) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lista->setItem(linha, coluna, item);
        }
        item->setText(texto);
    };
    celula(Emissao, textoData(l.value(QStringLiteral("data"))));
    celula(Vencimento, textoData(l.value(QStringLiteral("data_vencimento"))));
    const QVariant valor = l.value(QStringLiteral("valor"));
    // A value already held as Decimal is used as it is, and any other type is parsed from its
    // text. A null value leaves the cell blank instead of showing a zero.
    const Decimal numero = valor.typeId() == qMetaTypeId<Decimal>() ? valor.value<Decimal>() : Decimal::fromString(valor.toString());
    celula(Valor, valor.isNull() ? QString() : numero.toStringBR(2, true));
    celula(Historico, l.value(QStringLiteral("descricao_despesa")).toString());
    // An existing combo is reused, since it may be the one whose signal is being handled. It also
    // means the connection below is made once for each combo.
    auto* pago = qobject_cast<QComboBox*>(lista->cellWidget(linha, Pago));
    if (!pago) {
        pago = new QComboBox(lista);
        pago->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        lista->setCellWidget(linha, Pago, pago);
        // the choice writes the field and posts the row at once
        connect(pago, &QComboBox::activated, this, [this, pago] {
            // The row is found by looking for this combo in the table, so the handler does not
            // rely on a row number stored when the combo was made.
            for (int r = 0; r < lista->rowCount(); ++r)
                if (lista->cellWidget(r, Pago) == pago) linhaEditada(r);
        });
    }
    // Anything but "S", a missing value included, shows as Não. Setting the index from code does
    // not emit activated, so this writes nothing.
    pago->setCurrentIndex(l.value(QStringLiteral("pago")).toString() == QLatin1String("S") ? 0 : 1);
    preenchendo_ = antes;
}

// Returns the texts as they stand in the cells, unparsed, under the same field names as the rows
// read. A missing item counts as empty text and a missing combo as "N".
relatorios::LinhaLida Tfrmoutrasdespesas::linhaDigitada(int linha) const
{
    const auto texto = [&](int c) { return lista->item(linha, c) ? lista->item(linha, c)->text() : QString(); };
    const auto* pago = qobject_cast<const QComboBox*>(lista->cellWidget(linha, Pago));
    return {{QStringLiteral("data"), texto(Emissao)},
            {QStringLiteral("data_vencimento"), texto(Vencimento)},
            {QStringLiteral("valor"), texto(Valor)},
            {QStringLiteral("descricao_despesa"), texto(Historico)},
            {QStringLiteral("pago"), pago && pago->currentIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N")}};
}

void Tfrmoutrasdespesas::escolherPago(int linha, bool pago)
{
    if (auto* c = qobject_cast<QComboBox*>(lista->cellWidget(linha, Pago))) {
        c->setCurrentIndex(pago ? 0 : 1);
        // Needed because setCurrentIndex does not emit activated; without this call the choice
        // would show but not be written.
        linhaEditada(linha);
    }
}

void Tfrmoutrasdespesas::linhaEditada(int linha)
{
    if (preenchendo_ || linha < 0 || linha >= int(lidas_.size())) return;
    const relatorios::LinhaLida digitada = linhaDigitada(linha);
    // This refers into lidas_, so the vector must not grow or be cleared while it is in use.
    relatorios::LinhaLida& lida = lidas_[size_t(linha)];
    try {
        // nothing written: the cell keeps what was typed for the clerk to set right
        if (const QString fora = foraDaColunaDespesa(db_, digitada); !fora.isEmpty()) {
            funcoes::Alerta(fora);
            return;
        }
        if (lida.value(QStringLiteral("id")).isNull()) {
            // its key taken first and kept with the row: written again after an unknown outcome, it stands once
            if (!lida.contains(QStringLiteral("reservado"))) lida[QStringLiteral("reservado")] = numeroNovaDespesa(db_);
            // If this throws, lida still holds "reservado", and the next edit of the row tries
            // again with the same number instead of taking another.
            const qint64 id = incluirOutraDespesa(db_, digitada, lida.value(QStringLiteral("reservado")).toLongLong());
            // The whole entry is replaced by the values written, which drops "reservado". The id
            // is then put back, and from now on an edit of this row is an update.
            lida = despesaGravada(digitada);
            lida[QStringLiteral("id")] = id;
        } else if (alterarOutraDespesa(db_, lida, digitada)) {
            // Copied before the assignment below, which replaces the entry that holds it. Without
            // the id the next edit would insert the expense a second time.
            const QVariant id = lida.value(QStringLiteral("id"));
            lida = despesaGravada(digitada);
            lida[QStringLiteral("id")] = id;
        } else {
            funcoes::Alerta(QStringLiteral("Esta despesa foi alterada ou excluída em outra estação; a lista foi lida novamente."));
            // read again once the change being handled is over (its cell goes with the list)
            QMetaObject::invokeMethod(this, [this] { listar(); }, Qt::QueuedConnection);
            return;
        }
    } catch (const std::exception& e) {
        // lida keeps the values last read or written and the cells keep what was typed, so the
        // clerk can try again from the same row.
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a despesa era gravada"), QStringLiteral("ela foi gravada"),
             QStringLiteral("a lista de outras despesas (lida de novo)"), QStringLiteral("incluí-la de novo"),
             QStringLiteral("Digitada de novo na mesma linha, ela é gravada uma vez só.")}));
        return;
    }
    // Redraws the row from the values written, so that what was typed takes the list's own format
    // for dates and amounts.
    preencherLinha(linha, lida);
}

void Tfrmoutrasdespesas::pagasMudou()
{
    if (!dataDespesa(ini) && !dataDespesa(fim)) {
        funcoes::Alerta(QStringLiteral("Preencha o Período"));
        ini->setFocus();
        return;
    }
    listar();
}

void Tfrmoutrasdespesas::incluirClick()
{
    const int r = lista->rowCount();
    // An empty entry is added along with the table row to keep the two in step. Nothing goes to
    // the database yet: having no id, the row is inserted by its first edit that passes the
    // checks.
    lidas_.push_back({});
    preenchendo_ = true;
    lista->insertRow(r);
    preencherLinha(r, {{QStringLiteral("pago"), QStringLiteral("N")}});
    preenchendo_ = false;
    lista->setCurrentCell(r, Emissao);
    lista->setFocus();
}

void Tfrmoutrasdespesas::excluirClick()
{
    const int r = lista->currentRow();
    const QVariant id = idDaLinha(r);
    // Covers both no current row and a new row not yet written, since neither has anything to
    // delete in the database.
    if (id.isNull()) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    try {
        excluirOutraDespesa(db_, id.toLongLong());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // Read again after a failure too, so the list shows what the database holds either way.
    listar();
}

void Tfrmoutrasdespesas::relatorioClick()
{
    if (!dataDespesa(ini) || !dataDespesa(fim)) {
        funcoes::Alerta(QStringLiteral("Informe o período!"));
        (dataDespesa(ini) ? fim : ini)->setFocus();
        return;
    }
    const relatorios::Declaracao* d = relatorios::Declaracoes().achar(QStringLiteral("Tfrmoutrasdespesas"));
    if (!d) return;
    // Starts from the declaration's own defaults and replaces only the period and "pagas", so the
    // report follows the filters on the form. The dates are passed as typed, having been checked
    // above.
    relatorios::ValoresFiltros v = relatorios::valoresPadrao(*d, hoje_);
    v.de = ini->text();
    v.ate = fim->text();
    v.valores[QStringLiteral("pagas")] = valorPagas();
    try {
        const relatorios::Execucao e = relatorios::executarDeclaracao(*d, db_, v);
        // with no rows nothing happens
        if (e.vazio()) return;
        auto r = relatorios::montarRelatorio(e, relatorios::parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString());
        const report::ResultadoSaida s = report::executar(*r, report::ConfiguracaoSaida{});
        if (!s.erro.isEmpty()) funcoes::Erro(s.erro);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

void Tfrmoutrasdespesas::keyPressEvent(QKeyEvent* e)
{
    // Esc closes unless a cell is being edited (its editor holds the focus inside the list)
    const QWidget* foco = QApplication::focusWidget();
    // The Pago combos also live inside the viewport, but focus on one does not count as editing,
    // so Esc that reaches the form from there closes it.
    const bool editandoCelula = foco && lista->viewport()->isAncestorOf(foco) && !qobject_cast<const QComboBox*>(foco);
    if (e->key() == Qt::Key_Escape && !editandoCelula) {
        close();
        return;
    }
    // F2 and F3 do the same as the two buttons whose captions name them, and return so that the
    // key is not passed on.
    if (e->key() == Qt::Key_F2) {
        incluirClick();
        return;
    }
    if (e->key() == Qt::Key_F3) {
        excluirClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace relatorios_financeiro
