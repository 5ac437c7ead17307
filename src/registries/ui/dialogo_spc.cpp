/*
 * Runs a credit-bureau query and lays the answer out in a scrollable column of group boxes: a text
 * synthesis, coloured summaries and tables. The constructor builds each group once and registers
 * it by title; afterwards contents and visibility change. Executar goes from limpar through
 * consulta_ to mostrar, while RefazerUltima takes the same path without reading the document, name
 * or birth date. Abrir keeps one window for its callers, fills it and queries at once.
 */
#include "registries/ui/dialogo_spc.h"

#include "shell/estacao.h"
#include "shell/mensagens.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/ui/janela_mdi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace registries {

namespace {

// These titles are captions and also the keys of grupos_ and tabelas_, so rewording one changes
// what Grupo() and Tabela() must be asked for.
const QString kGrupoSCPC = QStringLiteral("SCPC");
const QString kGrupoCCF = QStringLiteral("DEVOLUÇÕES INFORMADAS PELO CCF");
const QString kGrupoAnteriores = QStringLiteral("CONSULTAS ANTERIORES");
const QString kGrupoDesabonos = QStringLiteral("DESABONOS");
const QString kGrupoSustados = QStringLiteral("CHEQUES SUSTADOS PELO MOTIVO 21 (CONTRA ORDEM OU POSIÇÃO AO PAGAMENTO)");
const QString kGrupoSintese = QStringLiteral("SINTESE CADASTRAL");
const QString kGrupoResumo = QStringLiteral("RESUMO");

// An invalid date becomes an empty string, which leaves a table cell blank and is dropped from the
// synthesis.
QString dataTextoSPC(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

void preencherTabelaSPC(QTableWidget* t, const QList<QStringList>& linhas)
{
    // The rows must exist before setItem can place a cell in them. Cells beyond the table's
    // columns are ignored: a row of five strings in a four-column table loses the last. The table
    // owns the items it receives.
    t->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        for (int j = 0; j < linhas[i].size() && j < t->columnCount(); ++j) t->setItem(i, j, new QTableWidgetItem(linhas[i][j]));
}

// The QPointer turns null by itself when the window is destroyed, which is how Abrir knows that a
// new one is needed after a close.
QPointer<TFrmConsultaSPC>& instanciaSPC()
{
    static QPointer<TFrmConsultaSPC> f;
    return f;
}

}  // namespace

TFrmConsultaSPC::TFrmConsultaSPC(QSqlDatabase db, int estacao, QWidget* parent)
    : QWidget(parent), consulta_(db, estacao)
{
    consulta_.usarInterlocutor(platform::caixas());
    setObjectName(QStringLiteral("FrmConsultaSPC"));
    setWindowTitle(QStringLiteral("CONSULTA SPC"));
    auto* l = new QVBoxLayout(this);
    auto* dados = new QGroupBox(QStringLiteral("Dados Consulta"));
    auto* g = new QGridLayout(dados);
    Fisica = new QRadioButton(QStringLiteral("Fisica"));
    Juridica = new QRadioButton(QStringLiteral("Juridica"));
    Fisica->setChecked(true);
    Docto = new QLineEdit;
    Docto->setObjectName(QStringLiteral("Docto"));
    Nome = new QLineEdit;
    Nome->setObjectName(QStringLiteral("Nome"));
    Nascimento = new QLineEdit;
    Nascimento->setObjectName(QStringLiteral("Nascimento"));
    Nascimento->setInputMask(QStringLiteral("99/99/9999;_"));
    Consultar = new QPushButton(QStringLiteral("Consultar"));
    Consultar->setObjectName(QStringLiteral("Consultar"));
    Refazer = new QPushButton(QStringLiteral("Refazer Última Consulta"));
    g->addWidget(Fisica, 0, 0);
    g->addWidget(Juridica, 0, 1);
    auto* rotuloDoc = new QLabel(QStringLiteral("CPF:"));
    rotuloDoc->setObjectName(QStringLiteral("LblCPFCNPJ"));
    auto* rotuloNome = new QLabel(QStringLiteral("Nome:"));
    rotuloNome->setObjectName(QStringLiteral("lblNOMERAZAOSOCIAL"));
    auto* rotuloNasc = new QLabel(QStringLiteral("Nascimento:"));
    g->addWidget(rotuloDoc, 1, 0);
    g->addWidget(Docto, 1, 1);
    g->addWidget(rotuloNome, 2, 0);
    g->addWidget(Nome, 2, 1);
    g->addWidget(rotuloNasc, 3, 0);
    g->addWidget(Nascimento, 3, 1);
    g->addWidget(Consultar, 4, 0);
    g->addWidget(Refazer, 4, 1);
    l->addWidget(dados);
    // Fits the document mask and the labels to the kind of person, and hides the birth date for a
    // company. Listening to Juridica alone is enough: the two radio buttons share a parent and
    // exclude each other, so choosing Fisica also toggles Juridica.
    auto trocar = [this, rotuloDoc, rotuloNome, rotuloNasc] {
        const bool j = empresa();
        Docto->setInputMask(j ? QStringLiteral("99.999.999/9999-99;_") : QStringLiteral("999.999.999-99;_"));
        rotuloDoc->setText(j ? QStringLiteral("CNPJ:") : QStringLiteral("CPF:"));
        rotuloNome->setText(j ? QStringLiteral("Razão Social:") : QStringLiteral("Nome:"));
        rotuloNasc->setVisible(!j);
        Nascimento->setVisible(!j);
    };
    connect(Juridica, &QRadioButton::toggled, this, trocar);
    // The initial choice was made before the connection and emitted nothing to this lambda, so
    // without this call Docto would start with no mask.
    trocar();

    auto* area = new QScrollArea;
    // Lets the body follow its contents as groups are shown and hidden; otherwise it would keep
    // its own size.
    area->setWidgetResizable(true);
    auto* corpo = new QWidget;
    auto* lc = new QVBoxLayout(corpo);
    area->setWidget(corpo);
    l->addWidget(area, 1);
    auto* sintese = new QGroupBox(kGrupoSintese);
    sintese_ = new QLabel;
    sintese_->setObjectName(QStringLiteral("Sintese"));
    sintese_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(sintese))->addWidget(sintese_);
    grupos_.insert(kGrupoSintese, sintese);
    lc->addWidget(sintese);
    auto* resumo = new QGroupBox(kGrupoResumo);
    auto* lr = new QGridLayout(resumo);
    // The first string is the key in resumos_ and the end of the object name ("CCF" gives
    // "ResumoCCF"); the second is the caption. mostrar looks the labels up by these same keys and
    // uses them untested, so both places must change together.
    const std::pair<const char*, const char*> rotulos[] = {{"SCPC", "SCPC"}, {"CCF", "DEVOLUÇÕES CHEQUES CCF"},
                                                          {"ANTERIORES", "CONSULTAS ANTERIORES"}, {"DESABONOS", "DESABONOS"},
                                                          {"SUSTADOS", "CHEQUES SUSTADOS"}};
    int linha = 0;
    for (const auto& [nome, rotulo] : rotulos) {
        auto* v = new QLabel;
        v->setObjectName(QStringLiteral("Resumo") + QString::fromLatin1(nome));
        resumos_.insert(QString::fromLatin1(nome), v);
        lr->addWidget(new QLabel(QString::fromUtf8(rotulo)), linha, 0);
        lr->addWidget(v, linha++, 1);
    }
    grupos_.insert(kGrupoResumo, resumo);
    lc->addWidget(resumo);
    // The order here is the order on screen. The columns must keep the order in which mostrar
    // builds its rows, since cells are placed by position and not by name.
    const std::pair<QString, QStringList> tabelas[] = {
        {kGrupoSCPC, {QStringLiteral("Informante"), QStringLiteral("Débito"), QStringLiteral("Disponível"), QStringLiteral("Contrato"), QStringLiteral("Valor")}},
        {kGrupoCCF, {QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Último"), QStringLiteral("Quantidade")}},
        {kGrupoDesabonos, {QStringLiteral("Tipo"), QStringLiteral("Data"), QStringLiteral("Credor"), QStringLiteral("Valor")}},
        {kGrupoSustados, {QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta"), QStringLiteral("Informante"),
                          QStringLiteral("Cheque Inicial"), QStringLiteral("Cheque Final"), QStringLiteral("Motivo"), QStringLiteral("Data")}},
        {kGrupoAnteriores, {QStringLiteral("Tipo"), QStringLiteral("Informante"), QStringLiteral("Data")}}};
    for (const auto& [titulo, colunas] : tabelas) {
        auto* gb = new QGroupBox(titulo);
        auto* lg = new QVBoxLayout(gb);
        if (titulo == kGrupoAnteriores)
            lg->addWidget(new QLabel(QStringLiteral("SR. OPERADOR: AS CONSULTAS ANTERIORES NÃO SÃO DESABONADAS, PORTANTO NÃO\n"
                                                    "DEVERÃO SER TRANSMITIDAS AO CLIENTE COMO FATOR DE RESTRIÇÃO AO CRÉDITO")));
        if (titulo == kGrupoSustados)
            lg->addWidget(new QLabel(QStringLiteral("Sr. Operador sempre verificar o Motivo da devolução da(s) ocorrências, pode-se "
                                                    "tratar de informação não\ndesabonadora ao cliente")));
        auto* t = new QTableWidget(0, int(colunas.size()));
        t->setHorizontalHeaderLabels(colunas);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->horizontalHeader()->setStretchLastSection(true);
        lg->addWidget(t);
        grupos_.insert(titulo, gb);
        tabelas_.insert(titulo, t);
        lc->addWidget(gb);
    }
    connect(Consultar, &QPushButton::clicked, this, [this] { Executar(); });
    connect(Refazer, &QPushButton::clicked, this, [this] { RefazerUltima(); });
    // The groups were built visible; this leaves just the inputs until an answer arrives.
    limpar();
}

bool TFrmConsultaSPC::empresa() const { return Juridica->isChecked(); }

// Runs before each query, so an old answer can't stay beside a new document. The hiding matters as
// much as the emptying: mostrar doesn't set the visibility of every group for both kinds of
// person, and those it skips keep the hidden state given here.
void TFrmConsultaSPC::limpar()
{
    for (QGroupBox* g : grupos_) g->setVisible(false);
    for (QTableWidget* t : tabelas_) t->setRowCount(0);
    for (QLabel* r : resumos_) r->clear();
    sintese_->clear();
}

// Anything but "J", a missing key included, counts as an individual. The radio button must be set
// before the document, because its toggled signal changes the mask: a CNPJ has 14 digits, and the
// CPF mask holds 11.
void TFrmConsultaSPC::Preencher(const QVariantMap& cliente)
{
    const bool j = cliente.value(QStringLiteral("pessoa")).toString() == QLatin1String("J");
    (j ? Juridica : Fisica)->setChecked(true);
    Docto->setText(cliente.value(j ? QStringLiteral("cnpj") : QStringLiteral("cpf")).toString());
    Nome->setText(cliente.value(QStringLiteral("nome")).toString());
    const QDate nasc = cliente.value(QStringLiteral("nascimento")).toDate();
    Nascimento->setText(nasc.isValid() ? nasc.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void TFrmConsultaSPC::Executar()
{
    // Disabled during the query so that a second click can't start another, and enabled again
    // whether or not an answer came.
    Consultar->setEnabled(false);
    limpar();
    EntradaSPC e{empresa(), Docto->text(), Nome->text(), Nascimento->text().remove(QLatin1Char(' ')).trimmed()};
    // The mask keeps its slashes, so a birth date left blank arrives as "//" and must be emptied
    // to count as not given. A partly typed date passes on as it is.
    if (e.nascimento == QLatin1String("//")) e.nascimento.clear();
    const std::optional<RespostaSPC> r = consulta_.Consultar(e);
    // Uses the kind stored with the request and not the radio buttons, so the layout matches what
    // was asked.
    if (r) mostrar(*r, e.empresa);
    Consultar->setEnabled(true);
}

// Only the kind of person is taken from the window; document, name and birth date are not read, so
// what is on screen may differ from the query repeated. Without an answer the area stays cleared.
void TFrmConsultaSPC::RefazerUltima()
{
    limpar();
    if (const auto r = consulta_.Refazer(empresa())) mostrar(*r, empresa());
}

void TFrmConsultaSPC::mostrar(const RespostaSPC& r, bool emp)
{
    // A message here replaces the whole answer. Returning before any group is shown leaves the
    // area as limpar left it.
    if (!r.mensagemStatus9.isEmpty()) {
        funcoes::Alerta(r.mensagemStatus9);
        Fisica->setFocus();
        return;
    }
    grupos_.value(kGrupoSintese)->setVisible(true);
    grupos_.value(kGrupoResumo)->setVisible(true);
    QStringList s;
    if (emp)
        s << r.razaoSocial << r.documento << r.inscricao << r.fantasia << r.endereco << r.cidade << r.bairro << r.cep
          << dataTextoSPC(r.fundacao) << r.condicao << r.ramoAtividade << r.segmento;
    else
        s << r.nome << r.documento << dataTextoSPC(r.nascimento) << r.titulo << r.mae;
    // Missing fields would leave empty lines: a person with just a name and a document gives two
    // lines instead of five.
    s.removeAll(QString());
    sintese_->setText(s.join(QLatin1Char('\n')));
    // The labels are reused between queries and clear() keeps their style, so the style sheet is
    // emptied when the summary isn't red; otherwise the red of an earlier customer would remain.
    auto resumo = [this](const char* nome, const ResumoSPC& x) {
        QLabel* l = resumos_.value(QString::fromLatin1(nome));
        l->setText(x.texto);
        l->setStyleSheet(x.vermelho ? QStringLiteral("color: red") : QString());
    };
    resumo("SCPC", r.resumoSCPC);
    resumo("CCF", r.resumoCCF);
    resumo("ANTERIORES", r.resumoAnteriores);
    resumo("DESABONOS", r.resumoDesabonos);
    resumo("SUSTADOS", r.resumoSustados);
    // One list serves all five tables in turn, so it is cleared before each refill; without that,
    // the rows of one table would also appear in the next.
    QList<QStringList> linhas;
    for (const auto& d : r.debitos)
        linhas << QStringList{d.informante, dataTextoSPC(d.debito), dataTextoSPC(d.disponivel), d.contrato, d.valor.toStringBR(2, true)};
    preencherTabelaSPC(tabelas_.value(kGrupoSCPC), linhas);
    linhas.clear();
    for (const auto& c : r.chequesCCF) linhas << QStringList{c.banco, c.agencia, dataTextoSPC(c.ultimo), c.quantidade};
    preencherTabelaSPC(tabelas_.value(kGrupoCCF), linhas);
    linhas.clear();
    for (const auto& d : r.desabonos) linhas << QStringList{d.tipo, dataTextoSPC(d.data), d.credor, d.valor.toStringBR(2, true)};
    preencherTabelaSPC(tabelas_.value(kGrupoDesabonos), linhas);
    linhas.clear();
    for (const auto& c : r.sustados)
        linhas << QStringList{c.banco, c.agencia, c.conta, c.informante, c.chequeInicial, c.chequeFinal, c.motivo, dataTextoSPC(c.data)};
    preencherTabelaSPC(tabelas_.value(kGrupoSustados), linhas);
    linhas.clear();
    for (const auto& a : r.anteriores) linhas << QStringList{a.tipo, a.informante, dataTextoSPC(a.data)};
    preencherTabelaSPC(tabelas_.value(kGrupoAnteriores), linhas);
    // The tables are filled for both kinds of person, but visibility differs: for a company the
    // SCPC group isn't touched and stays hidden, and for an individual the same holds for
    // desabonos and sustados. The CCF and previous-query groups follow their summary's flag in
    // both cases.
    if (!emp) grupos_.value(kGrupoSCPC)->setVisible(r.resumoSCPC.visivel);
    grupos_.value(kGrupoCCF)->setVisible(r.resumoCCF.visivel);
    grupos_.value(kGrupoAnteriores)->setVisible(r.resumoAnteriores.visivel);
    if (emp) {
        grupos_.value(kGrupoDesabonos)->setVisible(true);
        grupos_.value(kGrupoSustados)->setVisible(r.resumoSustados.visivel);
    }
}

// Reuses the open window or makes one without a parent. The window deletes itself on close, so a
// caller must not delete it, nor keep the plain pointer past that moment.
TFrmConsultaSPC* TFrmConsultaSPC::Abrir(const QVariantMap& cliente)
{
    QPointer<TFrmConsultaSPC>& f = instanciaSPC();
    if (!f) {
        shell::TDMGerais* dm = shell::DMGerais();
        // Without the data module the default connection serves. The choice is made when the
        // window is created and lasts until it is closed.
        const QSqlDatabase db = dm ? dm->Conexao() : QSqlDatabase::database();
        f = new TFrmConsultaSPC(db, funcoes::NumeroEstacao());
        f->setAttribute(Qt::WA_DeleteOnClose);
    }
    f->Preencher(cliente);
    // also when left open behind the window that asks (the sale screen): in front, its own keys
    funcoes::TrazerAFrente(f);
    f->Executar();
    return f;
}

// A plain QWidget doesn't close on Escape as a QDialog does, so it is done here; for the window
// from Abrir, closing also destroys it. Enter moves to the next field.
void TFrmConsultaSPC::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(ev);
}

}  // namespace registries
