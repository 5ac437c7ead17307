/*
 * Shows the entries, sales or losses of a period in a grid and prints what the grid shows. A
 * change of kind or date runs Consultar, which fills the grid and, from the same strings, the data
 * set dados_ that Imprimir later turns into a report. A double click reads the launch number from
 * the row's first column and passes it with the kind's list class to the abrirLista callback. When
 * a query fails both grid and data set are emptied, so screen and print stay in step.
 */
#include "pharmacy/ui/frm_consulta_movimentacao.h"

#include "pharmacy/livro/lista_livro.h"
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
#include <QTableWidget>
#include <QVBoxLayout>

namespace farmacia::ui {

namespace {

// The values serve as button ids, as indexes into kListas and, by cast, as Movimento. Reordering
// them means reordering the captions, the class names and that enum too.
enum Escolha { kEntradas, kSaidas, kPerdas };


// Indexed by Escolha: kPerdas is 2 and gives "TFrmManutencaoPerdas".
const char* const kListas[] = {"TFrmManutencaoEntradasMedicamentos", "TFrmManutencaoSaidaMedicamentos", "TFrmManutencaoPerdas"};

QString legendaColuna(const QString& nome)
{
    return funcoes::PrimeiraLetraMaiscula(funcoes::TiraUnderline(nome.toLower()));
}

// Nulls become empty cells and dates take the day-first form used by the period fields; other
// values use QVariant's own text. The report receives this text too, not the typed value.
QString textoValor(const QVariant& v)
{
    if (v.isNull()) return QString();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

}  // namespace

TFrmConsulltaMovimentacao::TFrmConsulltaMovimentacao(QSqlDatabase db, QDate hoje, QWidget* parent) : QWidget(parent), db_(db)
{
    // The window deletes itself on closing, so it must be created with new, and a pointer to it is
    // dead after Esc.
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
    // Checking a button from code emits no idClicked, so code that changes the kind later has to
    // call Consultar itself.
    escolha_->button(kEntradas)->setChecked(true);
    topo->addWidget(grupo);
    auto* periodo = new QGroupBox(QStringLiteral("Período"));
    auto* pl = new QHBoxLayout(periodo);
    // The period starts thirty days before hoje. Both dates are set before their signals are
    // connected, so opening the window runs one query, the call at the constructor's end, and not
    // three.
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
    // abrirLista may be left unset, and a row without a positive launch number opens nothing.
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        const int l = LancamentoDaLinha(linha);
        if (l > 0 && abrirLista) abrirLista(ClasseDaLista(), l);
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Esc to the times when the focus is in this widget or its children, so it does not
    // close the window while another one is in use.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    resize(820, 440);
    Consultar();
}

QString TFrmConsulltaMovimentacao::ClasseDaLista() const
{
    // checkedId is -1 when no button is checked; max turns that into 0, the entries, and keeps the
    // index inside the array.
    return QString::fromLatin1(kListas[std::max(0, escolha_->checkedId())]);
}

int TFrmConsulltaMovimentacao::LancamentoDaLinha(int linha) const
{
    // Relies on the query giving the launch number as its first column. A negative row, an empty
    // grid, a missing cell or text that is not a number all give 0, which the double click takes
    // as no movement.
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
        // The query runs before the grid is touched. The rows are then read by position, so each
        // must hold at least as many values as there are columns.
        const ConsultaMovimentos m = ConsultarMovimentos(db_, static_cast<Movimento>(std::max(0, escolha_->checkedId())),
                                                         de_->date(), ate_->date());
        const int ncol = static_cast<int>(m.colunas.size());
        grade_->clear();
        grade_->setRowCount(0);
        // Has to come before the header labels, which are applied just to columns that exist.
        grade_->setColumnCount(ncol);
        QStringList legendas;
        // Position of the posted-state column, found by its name whatever the case; -1 when the
        // query has none, and the rows then stay uncoloured.
        int colLancado = -1;
        for (int c = 0; c < ncol; ++c) {
            legendas << legendaColuna(m.colunas[c]);
            if (m.colunas[c].toUpper() == QStringLiteral("LANÇADO")) colLancado = c;
        }
        grade_->setHorizontalHeaderLabels(legendas);
        QFont negrito = grade_->font();
        negrito.setBold(true);
        auto dados = std::make_shared<report::VisaoDados>(legendas);
        for (const QVariantList& l : m.linhas) {
            const int linha = grade_->rowCount();
            grade_->insertRow(linha);
            const QString lancado = colLancado >= 0 ? l[colLancado].toString() : QString();
            QVector<QVariant> valores;
            for (int c = 0; c < ncol; ++c) {
                const QString t = textoValor(l[c]);
                valores << t;
                auto* it = new QTableWidgetItem(t);
                // Whole rows are coloured, green for "SIM" and red for "NÃO"; any other value
                // keeps the normal look. Black text is set with them so that it stays readable on
                // the light fills under a dark palette.
                if (lancado == QStringLiteral("SIM") || lancado == QStringLiteral("NÃO")) {
                    it->setFont(negrito);
                    it->setForeground(Qt::black);
                    it->setBackground(lancado == QStringLiteral("SIM") ? QColor(0xC0, 0xDC, 0xC0) : QColor(0xFF, 0xCA, 0xCA));
                }
                grade_->setItem(linha, c, it);
            }
            dados->adicionar(std::move(valores));
        }
        // Replaced once every row is in, so an error halfway never leaves a partly filled set to
        // print.
        dados_ = dados;
    } catch (const std::exception& e) {
        // the rows of another period or kind never stay under the dates asked for
        grade_->setRowCount(0);
        dados_.reset();
        funcoes::Erro(QStringLiteral("Não foi possível consultar as movimentações: ") + funcoes::MensagemErroUsuario(e));
    }
}

void TFrmConsulltaMovimentacao::Imprimir()
{
    // Empty after a failed query: there is nothing to print and no message is given.
    if (!dados_) return;
    std::vector<relatorios::ColunaGrade> colunas;
    // The data set was created with the captions as its field names, so one string serves as both
    // heading and field key.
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
    // Output errors come back as text in the result and are shown from there.
    const report::ResultadoSaida res = report::executar(*r, cfg);
    if (!res.erro.isEmpty()) funcoes::Erro(res.erro);
}

}  // namespace farmacia::ui
