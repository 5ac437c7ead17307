/*
 * Puts one window class over five document kinds, with a table of texts and columns choosing what
 * each kind shows. The constructor fills the sending context, builds the two panels and the list,
 * connects the signals and loads the first rows. From then on a change of date, status or customer
 * goes through one reload, which turns the fields into a filter and fills the table from it.
 * Sending, exporting and printing read the same fields again at the click, so they work from the
 * filter and not from the table's cells. The result of the last sending or export is kept and
 * decides the focus and when the send button comes back.
 */
#include "invoicing/envioxml/ui/frm_envia_xmls.h"

#include "invoicing/envioxml/atualizacao_nfce.h"
#include "platform/interlocutor.h"
#include "platform/report/saida.h"
#include "platform/settings.h"
#include "reports/declaracao.h"
#include "shell/email/enviaemail.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/letras_da_janela.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace envioxml {

namespace {

// The texts of one kind. The char pointers hold UTF-8 and go through fromUtf8 where they are
// shown. The order of `colunas` must match the cell numbers in preencher, and the words in
// `statuses` are compared letter by letter in Filtro, so neither can be changed here alone.
struct Tipo {
    const char* classe;
    const char* caption;
    const char* rotuloStatus;
    QStringList statuses;
    QStringList colunas;
    const char* enviar;
    const char* exportar;
};

// The entries are function statics, built at the first call and kept until the program ends, so
// callers may hold the reference. NFCe leaves the switch by break and is also what any value
// outside the enum gets.
const Tipo& tipo(TipoEnvio t)
{
    // The first status is the one the window opens with, since the combo selects its first item:
    // Transmitidas here, but Todas for the NFC-e.
    static const Tipo nfe{"TFrmEnviaXmlsNFe", "Envio de XMLs por Email", "Status das Notas",
                          {QStringLiteral("Transmitidas"), QStringLiteral("Canceladas"), QStringLiteral("Todas")},
                          {QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Natureza"),
                           QStringLiteral("Entrada/Saída"), QStringLiteral("Código"), QStringLiteral("Cliente"),
                           QStringLiteral("Situação")},
                          "Envio de Xml NFe por Email", "Exportar Xmls"};
    static const Tipo sat{"TFrmEnviaXmlsSAT", "Compactar e Enviar Xmls das NFe Por Email", "Status das Notas",
                          {QStringLiteral("Transmitidas"), QStringLiteral("Canceladas"), QStringLiteral("Todas")},
                          {QStringLiteral("Emissao"), QStringLiteral("Número"), QStringLiteral("Código"), QStringLiteral("Cliente"),
                           QStringLiteral("Lançado")},
                          "Envio de Xml SAT por Email", "Exportar Xmls"};
    // The order of these statuses matters beyond the screen: ImprimirClick hands the combo's index
    // to the report, 0 for Todas up to 3 for Inutilizadas. "Consultar" must stay the last column,
    // because a click is recognised by that position.
    static const Tipo nfce{"TFrmEnviaXmlsNFCe", "Compactar e Enviar Xmls das NFCe Por Email", "Status",
                           {QStringLiteral("Todas"), QStringLiteral("Transmitidas"), QStringLiteral("Canceladas"),
                            QStringLiteral("Inutilizadas")},
                           {QStringLiteral("Emissao"), QStringLiteral("Nº Venda"), QStringLiteral("Nº CFE"),
                            QStringLiteral("Nº CFE Final"), QStringLiteral("Código"), QStringLiteral("Cliente"),
                            QStringLiteral("Status"), QStringLiteral("Consultar")},
                           "Envio de Xml NFCe por &Email", "Exportar &Xmls e Relatório"};
    // The export caption is empty for the two transport kinds, whose export button is created but
    // hidden.
    static const Tipo cte{"TFrmEnviaXmlsCTe", "Compactar e Enviar Xmls dos CTes Por Email", "Status dos CTes",
                          {QStringLiteral("Transmitidas"), QStringLiteral("Canceladas"), QStringLiteral("Todas")},
                          {QStringLiteral("Emissao"), QStringLiteral("Número"), QStringLiteral("Código"),
                           QStringLiteral("Destinatário"), QStringLiteral("STATUS")},
                          "Envio de Xml CTe por Email", ""};
    static const Tipo mdfe{"TFrmEnviaXmlsMDFe", "Compactar e Enviar Xmls dos MDFe Por Email", "Status dos MDFes",
                           {QStringLiteral("Transmitidas"), QStringLiteral("Canceladas"), QStringLiteral("Todas")},
                           {QStringLiteral("Emissao"), QStringLiteral("Número"), QStringLiteral("STATUS")},
                           "Envio de Xml MDFe por Email", ""};
    switch (t) {
    case TipoEnvio::NFe: return nfe;
    case TipoEnvio::SAT: return sat;
    case TipoEnvio::CTe: return cte;
    case TipoEnvio::MDFe: return mdfe;
    case TipoEnvio::NFCe: break;
    }
    return nfce;
}

bool transporte(TipoEnvio t) { return t == TipoEnvio::CTe || t == TipoEnvio::MDFe; }
// Everything that is not a CT-e becomes an MDF-e, so this has a meaning only after transporte()
// has returned true.
DocumentoTransporte documento(TipoEnvio t) { return t == TipoEnvio::CTe ? DocumentoTransporte::CTe : DocumentoTransporte::MDFe; }
ListaEnvio listaDoTipo(TipoEnvio t)
{
    switch (t) {
    case TipoEnvio::NFe: return ListaEnvio::NFe;
    case TipoEnvio::SAT: return ListaEnvio::SAT;
    case TipoEnvio::CTe: return ListaEnvio::CTe;
    case TipoEnvio::MDFe: return ListaEnvio::MDFe;
    case TipoEnvio::NFCe: break;
    }
    return ListaEnvio::NFCe;
}

// A null or unreadable date gives an invalid QDate, whose text is empty, so the cell stays blank.
QString dataBR(const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// The order of the steps matters. The context comes before the panels because painelFiltros reads
// the recipients from its parameters, and ligar comes after every widget exists.
FrmEnviaXmls::FrmEnviaXmls(TipoEnvio t, QSqlDatabase db, nfedesk::LojaNFe loja, QWidget* parent)
    : QWidget(parent), tipo_(t), loja_(loja)
{
    setObjectName(QLatin1String(tipo(t).classe));
    setWindowTitle(QString::fromUtf8(tipo(t).caption));
    // Closing the window destroys it, so it must be created with new and no pointer to it may be
    // used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    ctx_.db = db;
    ctx_.pastaPrograma = platform::dataDir();
    ctx_.parametros = LerParametrosEnvio(db);
    ctx_.despachar = DespachoPadrao(db);
    ctx_.quem = &platform::caixas();
    configurarNFCe = fiscalconfig::ConfiguracaoNFCeConsultas();
    // Kept as a replaceable function so that the folder can be supplied without the dialog;
    // ExportarClick treats an empty function like a cancelled choice.
    escolherPasta = [this] { return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a pasta")); };

    auto* l = new QVBoxLayout(this);
    l->addWidget(painelFiltros());
    auto* rotuloLista = new QLabel(t == TipoEnvio::CTe    ? QStringLiteral("Lista dos CTs que serão enviadas por email")
                                   : t == TipoEnvio::MDFe ? QStringLiteral("Lista dos MDFes que serão enviadas por email")
                                                          : QStringLiteral("Lista das Notas que serão enviadas por email"),
                                   this);
    l->addWidget(rotuloLista);
    lista = new QTableWidget(0, tipo(t).colunas.size(), this);
    lista->setHorizontalHeaderLabels(tipo(t).colunas);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->verticalHeader()->setVisible(false);
    lista->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(lista, 1);
    l->addWidget(painelBotoes());
    resize(980, 600);
    // Connected only now: filling the status combo already emits currentIndexChanged, and a reload
    // at that moment would use a list not yet created.
    ligar();
    // For the SAT the button may stay disabled after EnviarClick has returned, so the dispatch
    // needs a way to enable it. The QPointer turns null when the button is destroyed, and a call
    // arriving after the window has closed does nothing.
    if (t == TipoEnvio::SAT)
        UFuncoesGerais::RegistrarReabilitacao(this, [p = QPointer<QPushButton>(enviar)] {
            if (p) p->setEnabled(true);
        });
    Recarregar();
}

FrmEnviaXmls::~FrmEnviaXmls() = default;

// Creates the fields that Filtro reads. It needs tipo_ for the statuses and ctx_.parametros for
// the recipients, both set before the call.
QWidget* FrmEnviaXmls::painelFiltros()
{
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    auto* periodo = new QGroupBox(QStringLiteral("Período"), w);
    auto* pl = new QHBoxLayout(periodo);
    // Both dates start at today, so the first list covers a single day.
    de = new QDateEdit(QDate::currentDate(), periodo);
    ate = new QDateEdit(QDate::currentDate(), periodo);
    for (QDateEdit* d : {de, ate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    pl->addWidget(new QLabel(QStringLiteral("De"), periodo));
    pl->addWidget(de);
    pl->addWidget(new QLabel(QStringLiteral("Até"), periodo));
    pl->addWidget(ate);
    g->addWidget(periodo, 0, 0, 1, 2);

    auto* grupoStatus = new QGroupBox(QString::fromUtf8(tipo(tipo_).rotuloStatus), w);
    auto* sl = new QHBoxLayout(grupoStatus);
    status = new QComboBox(grupoStatus);
    status->addItems(tipo(tipo_).statuses);
    sl->addWidget(status);
    g->addWidget(grupoStatus, 0, 2);

    g->addWidget(new QLabel(QStringLiteral("Código"), w), 1, 0);
    auto* cl = new QHBoxLayout;
    codigo = new QLineEdit(w);
    codigo->setObjectName(QStringLiteral("codigo"));
    codigo->setMaximumWidth(100);
    auto* pesquisa = new QToolButton(w);
    pesquisa->setText(QStringLiteral("..."));
    pesquisa->setToolTip(QStringLiteral("[F6] - Pesquisar Código"));
    connect(pesquisa, &QToolButton::clicked, this, &FrmEnviaXmls::PesquisarCliente);
    cliente = new QLabel(QStringLiteral("TODOS"), w);
    cl->addWidget(codigo);
    cl->addWidget(pesquisa);
    cl->addWidget(new QLabel(QStringLiteral("Cliente"), w));
    cl->addWidget(cliente, 1);
    g->addLayout(cl, 1, 1, 1, 2);

    g->addWidget(new QLabel(QStringLiteral("Enviar para (Email dos Destinatarios separados por virgula)"), w), 2, 0, 1, 3);
    destinatarios = new QLineEdit(ctx_.parametros.contadorEmail.toUpper(), w);
    g->addWidget(destinatarios, 3, 0, 1, 3);
    return w;
}

// The export button is created for every kind, even where it stays hidden, so ligar and
// ExportarClick can use it without a test. The print button exists for the NFC-e alone, and its
// pointer has to be tested.
QWidget* FrmEnviaXmls::painelBotoes()
{
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    enviar = new QPushButton(QString::fromUtf8(tipo(tipo_).enviar), w);
    exportar = new QPushButton(QString::fromUtf8(tipo(tipo_).exportar), w);
    l->addWidget(enviar);
    l->addWidget(exportar);
    exportar->setVisible(!transporte(tipo_));  // the transport windows only mail
    if (tipo_ == TipoEnvio::NFCe) {
        imprimir = new QPushButton(QStringLiteral("&Imprimir Relatório"), w);
        l->addWidget(imprimir);
    }
    l->addStretch(1);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), w);
    l->addWidget(cancelar);
    return w;
}

void FrmEnviaXmls::ligar()
{
    // Each signal runs the query again, so changing both ends of a period reloads twice, the first
    // time with one new date and one old.
    connect(de, &QDateEdit::dateChanged, this, &FrmEnviaXmls::Recarregar);
    connect(ate, &QDateEdit::dateChanged, this, &FrmEnviaXmls::Recarregar);
    connect(status, &QComboBox::currentIndexChanged, this, &FrmEnviaXmls::Recarregar);
    // editingFinished comes on Enter or when the field loses focus, not at each key, so a
    // half-typed code is not looked up and refused.
    connect(codigo, &QLineEdit::editingFinished, this, &FrmEnviaXmls::CodigoAlterado);
    // textEdited is emitted for the user's typing but not for setText, so writing the capitals
    // back does not call this again. setText moves the cursor to the end, hence the saved
    // position: without it, a letter typed in the middle would throw the cursor out of place.
    connect(destinatarios, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int p = destinatarios->cursorPosition();
        destinatarios->setText(t.toUpper());
        destinatarios->setCursorPosition(p);
    });
    connect(enviar, &QPushButton::clicked, this, &FrmEnviaXmls::EnviarClick);
    connect(exportar, &QPushButton::clicked, this, &FrmEnviaXmls::ExportarClick);
    if (imprimir) connect(imprimir, &QPushButton::clicked, this, &FrmEnviaXmls::ImprimirClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    // The "Consultar" cell acts as a button: with eight columns, only a click in column 7 consults
    // the row.
    if (tipo_ == TipoEnvio::NFCe)
        connect(lista, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
            if (coluna == lista->columnCount() - 1) ConsultarLinha(linha);
        });
}

// The customer comes from codigoCliente_, the last code accepted, and not from the text in the
// field. A code still being typed therefore does not affect the filter.
FiltroEnvio FrmEnviaXmls::Filtro() const
{
    FiltroEnvio f;
    f.de = de->date();
    f.ate = ate->date();
    f.cliente = codigoCliente_;
    f.loja = loja_;
    const QString s = status->currentText();
    // Compared by text because the same index means different things: 0 is Transmitidas in four
    // kinds and Todas in the NFC-e. Any text not matched here counts as Transmitidas.
    f.status = s == QLatin1String("Todas")          ? StatusNotas::Todas
               : s == QLatin1String("Canceladas")   ? StatusNotas::Canceladas
               : s == QLatin1String("Inutilizadas") ? StatusNotas::Inutilizadas
                                                    : StatusNotas::Transmitidas;
    return f;
}

void FrmEnviaXmls::CodigoAlterado()
{
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        codigoCliente_ = 0;
        cliente->setText(QStringLiteral("TODOS"));
    } else {
        const QString nome = NomeCliente(ctx_.db, t.toInt());
        // toInt gives 0 for text that is not a whole number or does not fit an int, so "12a" is
        // refused just like a typed 0. This keeps 0 free to mean every customer.
        if (nome.isNull() || t.toInt() == 0) {
            funcoes::Aviso(QStringLiteral("Código não encontrado"));
            codigo->clear();
            codigoCliente_ = 0;
            cliente->setText(QStringLiteral("TODOS"));
        } else {
            codigoCliente_ = t.toInt();
            cliente->setText(nome);
        }
    }
    Recarregar();
}

void FrmEnviaXmls::PesquisarCliente()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("clientes");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("codigo, nome");
    c.titulo = QStringLiteral("Pesquisa De Clientes");
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome")};
    // Closing the search without a choice leaves the field and the list as they were. Value 0 is
    // the code because `colunas` names codigo first, and CodigoAlterado is called by hand because
    // setText does not emit editingFinished.
    if (const auto r = shell::ExecutarPesquisa(ctx_.db, c, this)) {
        codigo->setText(r->value(0).toString());
        CodigoAlterado();
    }
}

// Writes the cells of row `i`, which must already be in the table, since setItem ignores a row out
// of range. The table takes ownership of each item.
void FrmEnviaXmls::preencher(int i, const QSqlRecord& r)
{
    auto cel = [&](int c, const QString& t) { lista->setItem(i, c, new QTableWidgetItem(t)); };
    const auto v = [&](const char* n) { return r.value(QLatin1String(n)); };
    if (tipo_ == TipoEnvio::NFe) {
        cel(0, v("numero").toString());
        cel(1, dataBR(v("emissao")));
        cel(2, v("natureza").toString());
        cel(3, v("tipo_se").toString());
        cel(4, v("codigo_cliente").toString());
        cel(5, v("nome_cliente").toString());
        cel(6, v("status").toString());
    } else if (tipo_ == TipoEnvio::SAT) {
        cel(0, dataBR(v("emissao")));
        cel(1, v("numero").toString());
        cel(2, v("codigo_cliente").toString());
        cel(3, v("nome_cliente").toString());
        cel(4, v("lancado").toString());
    } else if (tipo_ == TipoEnvio::CTe) {
        cel(0, dataBR(v("emissao")));
        cel(1, v("numero").toString());
        cel(2, v("codigo_destinatario").toString());
        cel(3, v("nome_destinatario").toString());
        cel(4, v("status").toString());
    } else if (tipo_ == TipoEnvio::MDFe) {
        cel(0, dataBR(v("emissao")));
        cel(1, v("numero").toString());
        cel(2, v("status").toString());
    } else {
        cel(0, dataBR(v("emissao")));
        cel(1, v("numero").toString());
        cel(2, v("numero_cfe").toString());
        cel(3, v("numero_cfe_fim").toString());
        cel(4, v("codigo_cliente").toString());
        cel(5, v("nome_cliente").toString());
        cel(6, v("status").toString());
        cel(7, QStringLiteral("Consultar"));
        lista->item(i, 7)->setToolTip(QStringLiteral("Clique aqui para consultar a NFCe."));
        const QString s = v("status").toString();
        // `fundo` starts as an invalid colour and stays so for a status not listed below; such a
        // row keeps the table's normal look.
        QColor fundo, texto(Qt::black);
        if (s == QLatin1String("TRANSMITIDA")) fundo = QColor(192, 220, 192);
        else if (s == QLatin1String("CANCELADA")) fundo = QColor(255, 128, 128), texto = Qt::white;
        else if (s == QLatin1String("INUTILIZADA")) fundo = QColor(89, 81, 255);
        // The cells 0 to 7 were all set above and the NFC-e table has eight columns, so item()
        // finds one for each. A column added to the table without its cell would give a null
        // pointer here.
        if (fundo.isValid())
            for (int c = 0; c < lista->columnCount(); ++c) {
                QTableWidgetItem* it = lista->item(i, c);
                it->setBackground(fundo);
                it->setForeground(texto);
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
            }
    }
}

// Rebuilds the list from the current fields. The table and linhas_ are emptied together and filled
// in the same order, so for the NFC-e row `i` of the table is linhas_[i]; sorting the table would
// break that match.
void FrmEnviaXmls::Recarregar()
{
    lista->setRowCount(0);
    linhas_.clear();
    try {
        const FiltroEnvio f = Filtro();
        // LinhasEnvio returns the complete rows before the loop starts, so if it throws, the table
        // stays empty and the error is shown.
        for (const QSqlRecord& r : LinhasEnvio(ctx_.db, listaDoTipo(tipo_), f)) {
            const int i = lista->rowCount();
            lista->insertRow(i);
            preencher(i, r);
            // Only the NFC-e keeps its records, because ConsultarLinha needs the whole row and not
            // just the cells.
            if (tipo_ == TipoEnvio::NFCe) linhas_.push_back(r);
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // dates, statuses and the captions read whole; the last column takes what is left
    lista->resizeColumnsToContents();
}

void FrmEnviaXmls::EnviarClick()
{
    // Disabled before the work starts, so that a second click while messages or dialogs are open
    // cannot start another sending.
    enviar->setEnabled(false);
    const FiltroEnvio f = Filtro();
    try {
        if (tipo_ == TipoEnvio::NFe) ultimo_ = EnviarXmlsNFe(ctx_, f, destinatarios->text());
        else if (tipo_ == TipoEnvio::SAT) ultimo_ = EnviarXmlsSAT(ctx_, f, destinatarios->text(), QString::fromUtf8(tipo(tipo_).caption));
        else if (transporte(tipo_)) ultimo_ = EnviarXmlsTransporte(ctx_, documento(tipo_), f, destinatarios->text());
        else ultimo_ = EnviarXmlsNFCe(ctx_, f, destinatarios->text(), QString());
    } catch (const std::exception& e) {
        // Cleared so that the two tests below do not act on an earlier sending. With an old
        // `enviado` still true, the SAT button would stay disabled although nothing was handed on.
        ultimo_ = {};
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    if (ultimo_.foco == QLatin1String("destinatarios")) destinatarios->setFocus();
    // SAT: the dispatch enables it again when the sending ends; nothing handed on, at once
    if (tipo_ != TipoEnvio::SAT || !ultimo_.enviado) enviar->setEnabled(true);
}

void FrmEnviaXmls::ExportarClick()
{
    const QString pasta = escolherPasta ? escolherPasta() : QString();
    // An empty path means the choice was cancelled; returning before the button is touched leaves
    // its caption and state alone.
    if (pasta.isEmpty()) return;
    exportar->setText(QStringLiteral("Exportando..."));
    exportar->setEnabled(false);
    const FiltroEnvio f = Filtro();
    try {
        if (tipo_ == TipoEnvio::NFe) ultimo_ = ExportarXmlsNFe(ctx_, f, pasta);
        else if (tipo_ == TipoEnvio::SAT) ultimo_ = ExportarXmlsSAT(ctx_, f, pasta);
        else ultimo_ = EnviarXmlsNFCe(ctx_, f, destinatarios->text(), pasta);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    exportar->setText(tipo_ == TipoEnvio::NFCe ? QStringLiteral("Exportar Xmls") : QString::fromUtf8(tipo(tipo_).exportar));
    exportar->setEnabled(true);
}

// Prints through the report's declaration: its default filter values are taken first, then
// replaced by what the form shows.
void FrmEnviaXmls::ImprimirClick()
{
    // Registered before the lookup, so that achar can find the declaration however this window was
    // opened.
    RegistrarRelatorioNFCe();
    const relatorios::Declaracao* d = relatorios::Declaracoes().achar(QStringLiteral("TFrmEnviaXmlsNFCe.Relatorio"));
    if (!d) return;
    const FiltroEnvio f = Filtro();
    relatorios::ValoresFiltros v = relatorios::valoresPadrao(*d, QDate::currentDate());
    v.de = f.de.toString(QStringLiteral("dd/MM/yyyy"));
    v.ate = f.ate.toString(QStringLiteral("dd/MM/yyyy"));
    // Customer 0 goes as empty text, the report's form of no customer chosen, and not as the digit
    // 0.
    v.valores[QStringLiteral("cliente")] = f.cliente ? QString::number(f.cliente) : QString();
    // The position in the combo is sent and not the text, for example "2" for Canceladas.
    v.valores[QStringLiteral("status")] = QString::number(status->currentIndex());
    try {
        const relatorios::Execucao e = relatorios::executarDeclaracao(*d, ctx_.db, v);
        auto r = relatorios::montarRelatorio(e, ctx_.parametros.empresa);
        if (!r) return;
        report::ConfiguracaoSaida c;
        c.mostraSetup = false;
        const report::ResultadoSaida s = report::executar(*r, c);
        // Failures arrive in two ways: the output step returns its message in `erro`, while the
        // steps before it may throw.
        if (!s.erro.isEmpty()) funcoes::Erro(s.erro);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

void FrmEnviaXmls::ConsultarLinha(int linha)
{
    // linhas_ is filled for the NFC-e alone and can be shorter than the table if a reload stopped
    // midway, so the row number is checked against it before use.
    if (linha < 0 || linha >= int(linhas_.size())) return;
    try {
        const QString m = ConsultarLinhaNFCe(ctx_.db, linhas_[size_t(linha)], configurarNFCe);
        // A returned message means the consultation gave the user something to read, and the list
        // is left as it is. An empty message reloads the list, and so does an exception once its
        // error has been shown.
        if (!m.isEmpty()) {
            funcoes::Aviso(m);
            return;
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    Recarregar();
}

// Receives the keys that the focused field did not use itself. Escape closes, F6 searches for a
// customer and Enter moves to the next field as Tab does.
void FrmEnviaXmls::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_F6) {
        // a code typed and not yet left is checked as leaving it does: refused, its warning is told
        // alone, not over the search
        if (focusWidget() != codigo || funcoes::SairDoCampo(codigo)) PesquisarCliente();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Registers one opener per kind under the same class name the window takes as its object name.
// `conexao` and `loja` are copied into the opener and called when a window is opened, not here, so
// each window gets the connection and store current at that moment.
void RegistrarFormulariosEnvioXml(std::function<QSqlDatabase()> conexao, std::function<nfedesk::LojaNFe()> loja)
{
    RegistrarRelatorioNFCe();
    for (TipoEnvio t : {TipoEnvio::NFe, TipoEnvio::SAT, TipoEnvio::NFCe, TipoEnvio::CTe, TipoEnvio::MDFe})
        shell::Formularios().Registrar(QLatin1String(tipo(t).classe), [t, conexao, loja] {
            // The window has no parent and deletes itself on closing. Without a `loja` function it
            // receives a default LojaNFe.
            return shell::Aberta{new FrmEnviaXmls(t, conexao(), loja ? loja() : nfedesk::LojaNFe{}), true};
        });
}

}  // namespace envioxml
