/*
 * Runs the service invoice desk: a grid of invoices by period or search, with buttons that act on
 * the selected row. Each action takes the invoice number from the grid's text, calls a function of
 * the desk module with the database and usually the shared componente_, and shows the returned
 * result as a message. Actions that change an invoice list the period again, which also refreshes
 * colours and buttons. The entry window is created on first use and kept, with callbacks that lead
 * back to this desk. Warnings gathered while the configuration was read wait until the window is
 * first shown.
 */
#include "invoicing/nfse/ui/frmgerenciarnfse.h"

#include "fiscal/mail/dfemailsmtp.h"
#include "invoicing/nfse/desk.h"
#include "invoicing/nfse/ui/frmemitirnfse.h"
#include "invoicing/nfse/ui/frmgerarnfse.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/janela_mdi.h"

#include <QComboBox>
#include <QDateEdit>
#include <QInputDialog>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace nfse {

namespace {

// An empty municipality means that no city uses the text file. Without the isEmpty() test an
// emitter with an empty city code would match it.
bool municipioTexto(const EmitenteNFSe& e)
{
    const QString m = MunicipioArquivoTexto();
    return !m.isEmpty() && e.codigoCidade == m;
}

}  // namespace

// Reads the opening data once and hands it to the other constructor, so that the configuration and
// the warnings come from the same reading.
TFrmGerenciarNFSE::TFrmGerenciarNFSE(QSqlDatabase db, int estacao, const QDate& hoje, QWidget* parent)
    : TFrmGerenciarNFSE(db, estacao, hoje, LerAberturaNFSe(db, estacao), parent)
{
}

// A row that cannot be read still opens the desk (an empty configuration); the open-time warnings say so.
TFrmGerenciarNFSE::TFrmGerenciarNFSE(QSqlDatabase db, int estacao, const QDate& hoje, AberturaNFSe abertura, QWidget* parent)
    : QWidget(parent), db_(db), estacao_(estacao),
      componente_(std::make_unique<TNFSeComponente>(std::move(abertura.configuracao))), avisos_(std::move(abertura.avisos))
{
    setObjectName(QStringLiteral("FrmGerenciarNFSE"));
    setWindowTitle(QStringLiteral("Gerenciamento de Notas Fiscais de Serviço"));
    resize(1000, 620);
    auto* raiz = new QVBoxLayout(this);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Mostrar Notas do Periodo")));
    periodo->addWidget(new QLabel(QStringLiteral("De:")));
    // The period opens on the last 15 days up to hoje: for the 20th it starts on the 5th.
    de = new QDateEdit(hoje.addDays(-15));
    ate = new QDateEdit(hoje);
    for (QDateEdit* d : {de, ate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    periodo->addWidget(de);
    periodo->addWidget(new QLabel(QStringLiteral("Ate:")));
    periodo->addWidget(ate);
    periodo->addSpacing(20);
    periodo->addWidget(new QLabel(QStringLiteral("Pesquisar Por:")));
    pesquisaPor = new QComboBox;
    pesquisaPor->setObjectName(QStringLiteral("pesquisapor"));
    pesquisaPor->addItems({QStringLiteral("Número"), QStringLiteral("Cliente")});
    periodo->addWidget(pesquisaPor);
    periodo->addWidget(new QLabel(QStringLiteral("Valor Da Pesquisa:")));
    valorPesquisa = new QLineEdit;
    periodo->addWidget(valorPesquisa, 1);
    buscar = new QPushButton(QStringLiteral("Buscar NFSE"));
    periodo->addWidget(buscar);
    raiz->addLayout(periodo);
    lblMensagem = new QLabel(QStringLiteral("Aguarde Transmitindo  nFSe..."));
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setStyleSheet(QStringLiteral("QLabel { background: #fff4c0; border: 1px solid #c0a000; font: bold 14px; padding: 12px; }"));
    lblMensagem->hide();
    raiz->addWidget(lblMensagem);
    // Column positions are relied on elsewhere: NumeroSelecionado() reads the number from column 0
    // and atualizarBotoes() the status from column 5.
    grade = new QTableWidget(0, 6);
    grade->setObjectName(QStringLiteral("notaservico"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Código"),
                                      QStringLiteral("Cliente"), QStringLiteral("Natureza da Operação"), QStringLiteral("Status")});
    // The cells are read back as data, so an edited number or status would misdirect the actions.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    raiz->addWidget(grade, 1);
    auto* botoes = new QHBoxLayout;
    emitir = new QPushButton(QStringLiteral("Emitir"));
    transmitir = new QPushButton(QStringLiteral("Transmitir"));
    imprimir = new QPushButton(QStringLiteral("Imprimir RPS"));
    gerarPdf = new QPushButton(QStringLiteral("Gerar PDF"));
    cancelarNfse = new QPushButton(QStringLiteral("Cancelar NFSE"));
    enviarEmail = new QPushButton(QStringLiteral("Enviar Por E-Mail "));
    for (QPushButton* b : {emitir, transmitir, imprimir, gerarPdf, enviarEmail, cancelarNfse}) botoes->addWidget(b);
    botoes->addStretch();
    raiz->addLayout(botoes);

    // A change of either date lists the period again and so replaces the rows of an earlier
    // search.
    connect(de, &QDateEdit::dateChanged, this, [this] { Listar(); });
    connect(ate, &QDateEdit::dateChanged, this, [this] { Listar(); });
    connect(emitir, &QPushButton::clicked, this, [this] { AbrirEntrada(); });
    // Without a selected invoice the number is 0 and nothing opens; AbrirEntrada() would otherwise
    // bring up the entry window with no invoice loaded.
    connect(grade, &QTableWidget::cellDoubleClicked, this, [this] {
        if (const int n = NumeroSelecionado()) AbrirEntrada(n);
    });
    connect(cancelarNfse, &QPushButton::clicked, this, [this] { CancelarNota(); });
    connect(transmitir, &QPushButton::clicked, this, [this] { Transmitir(); });
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimirRps(); });
    connect(gerarPdf, &QPushButton::clicked, this, [this] { GerarPdf(); });
    connect(enviarEmail, &QPushButton::clicked, this, [this] { EnviarPorEmail(); });
    connect(buscar, &QPushButton::clicked, this, [this] { Buscar(); });
    connect(grade, &QTableWidget::currentCellChanged, this, [this] { atualizarBotoes(); });
    // A number is typed as digits only.
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), valorPesquisa);
    // The line edit is the validator's parent, and setValidator(nullptr) only detaches it, so the
    // same object can be put back when the search returns to "Número".
    auto validador = [this, digitos] { valorPesquisa->setValidator(pesquisaPor->currentIndex() == 0 ? digitos : nullptr); };
    connect(pesquisaPor, &QComboBox::currentIndexChanged, this, validador);
    validador();
    // The default way to ask for the address; being a replaceable function, it can be answered
    // without a dialog. A cancelled dialog gives nullopt, as distinct from an empty text.
    pedirDestinatario = [this](const QString& sugestao) -> std::optional<QString> {
        bool ok = false;
        const QString t = QInputDialog::getText(this, QStringLiteral("Enviar e-mail"), QStringLiteral("Destinatário"), QLineEdit::Normal,
                                                sugestao, &ok);
        if (!ok) return std::nullopt;
        return t;
    };
    // Comes last because filling the grid also touches the action buttons, which must exist by
    // then.
    Listar();
}

void TFrmGerenciarNFSE::Listar() { mostrar(ListarNotasServico(db_, de->date(), ate->date())); }

// The search ignores the period's dates. If it throws, mostrar() is not reached and the grid keeps
// its previous rows.
void TFrmGerenciarNFSE::Buscar()
{
    try {
        mostrar(BuscarNotasServico(db_, pesquisaPor->currentIndex() == 1 ? PesquisaNFSe::Cliente : PesquisaNFSe::Numero,
                                   valorPesquisa->text()));
    } catch (const std::exception& e) {
        UFuncoesMensagens::Erro(QString::fromUtf8(e.what()));
    }
}

// Refills the grid from the list; setItem() hands each item to the table, which deletes the one it
// replaces. A client code of 0 is shown as a blank cell.
void TFrmGerenciarNFSE::mostrar(const std::vector<NotaServicoListada>& notas)
{
    grade->setRowCount(int(notas.size()));
    int i = 0;
    for (const NotaServicoListada& n : notas) {
        const QStringList celulas{QString::number(n.numero), n.emissao.toString(QStringLiteral("dd/MM/yyyy")),
                                  n.codigoCliente ? QString::number(n.codigoCliente) : QString(), n.cliente, n.natureza, n.status};
        // Colours depend on the status text alone and cover the whole row; a status without
        // colours keeps the grid's normal look.
        const std::optional<CoresNFSe> cores = CoresDaNotaServico(n.status);
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            if (cores) {
                item->setBackground(cores->fundo);
                item->setForeground(cores->texto);
                QFont f = item->font();
                f.setBold(cores->negrito);
                item->setFont(f);
            }
            grade->setItem(i, c, item);
        }
        ++i;
    }
    // The nature and the status read whole, on one line, with their captions.
    for (int c : {4, 5}) grade->resizeColumnToContents(c);
    // Called directly because a refill can leave the current cell where it was, with no
    // currentCellChanged, while the status in that row is now another.
    atualizarBotoes();
}

// Returns 0 for "nothing selected", including an empty grid; the actions treat 0 or less as no
// invoice.
int TFrmGerenciarNFSE::NumeroSelecionado() const
{
    const int linha = grade->currentRow();
    if (linha < 0 || !grade->item(linha, 0)) return 0;
    return grade->item(linha, 0)->text().toInt();
}

// The window is created once, with the desk as parent, and reused. The emitter is read at that
// first opening, and the callbacks hold their own copy, so they do not depend on this call's local
// variable. An invoice that fails to open is reported, yet the window still comes to the front and
// is returned.
TFrmEmitirNFSE* TFrmGerenciarNFSE::AbrirEntrada(int numero)
{
    if (!entrada_) {
        const EmitenteNFSe emitente = LerEmitenteNFSe(db_, estacao_);
        entrada_ = new TFrmEmitirNFSE(db_, emitente, this);
        entrada_->aoFechar = [this] { Listar(); };
        // The text-layout municipality: the text file's window on the invoice, until it is closed.
        entrada_->Editor().abrirArquivoTexto = [this, emitente](int n) {
            auto* f = new TFrmGerarNFse(db_, emitente.cnpj, emitente.aliquotaIss, this);
            // The form has the desk as parent, so without this flag it would appear inside the
            // desk instead of as a window of its own.
            f->setWindowFlag(Qt::Window);
            f->setAttribute(Qt::WA_DeleteOnClose);
            f->setWindowModality(Qt::ApplicationModal);
            f->SelecionarNota(n);
            // Makes the callback wait for the window without blocking the interface.
            // WA_DeleteOnClose is what ends the wait: closing deletes the form, destroyed() fires
            // and the loop quits. Without that attribute a closed form would only be hidden and
            // exec() would not return.
            QEventLoop espera;
            connect(f, &QObject::destroyed, &espera, &QEventLoop::quit);
            f->show();
            espera.exec();
        };
        // Any other municipality: the invoice's RPS document through the desk's component.
        entrada_->Editor().gerarNFSe = [this](int n) {
            // The component is shared with transmission, printing, PDF and e-mail, so it is
            // cleared before this invoice and again afterwards.
            componente_->Clear();
            const QString arquivo = componente_->GerarNFSe(db_, n);
            componente_->Clear();
            return arquivo;
        };
    }
    if (numero > 0) {
        try {
            entrada_->AbrirNota(numero);
        } catch (const std::exception& e) {
            UFuncoesMensagens::Erro(QString::fromUtf8(e.what()));
        }
    }
    // also when left open behind the desk: in front, what is typed next its own
    funcoes::TrazerAFrente(entrada_);
    return entrada_;
}

// Follows the status of the current row. With no current row, or a status that has no button
// state, the buttons stay as they were.
void TFrmGerenciarNFSE::atualizarBotoes()
{
    const int linha = grade->currentRow();
    if (linha < 0 || !grade->item(linha, 5)) return;
    const std::optional<EstadoBotoesNFSe> e = BotoesDaNotaServico(grade->item(linha, 5)->text());
    if (!e) return;
    // conhecidos masks the buttons that the status has a say on; the rest keep their state. If it
    // lacks bnCancelar, for example, cancelarNfse stays as the previous row left it.
    const std::pair<BotaoNFSe, QPushButton*> botoes[] = {{bnEmitir, emitir}, {bnTransmitir, transmitir}, {bnImprimir, imprimir},
                                                         {bnPdf, gerarPdf},  {bnEmail, enviarEmail},   {bnCancelar, cancelarNfse}};
    for (const auto& [b, botao] : botoes)
        if (e->conhecidos & b) botao->setEnabled(e->Ligado(b));
}

// Transmits the selected invoice with the waiting message on screen. A failure without a message
// ends silently.
void TFrmGerenciarNFSE::Transmitir()
{
    const int n = NumeroSelecionado();
    if (n <= 0) return;
    lblMensagem->setText(QStringLiteral("Aguarde Transmitindo  nFSe..."));
    lblMensagem->show();
    // Draws at once instead of waiting for the event loop, which does not get its turn before the
    // transmission call below.
    repaint();
    const ResultadoNFSe r = TransmitirNotaServico(db_, *componente_, n);
    lblMensagem->hide();
    repaint();
    if (r.sucesso) {
        // Listing comes before the message, so the grid already shows the new status while the
        // message is open.
        Listar();
        UFuncoesMensagens::Aviso(r.mensagem, r.titulo);
    } else if (!r.mensagem.isEmpty()) {
        UFuncoesMensagens::Aviso(r.mensagem);
    }
}

// Only a failure is reported; a successful print gives no message.
void TFrmGerenciarNFSE::ImprimirRps()
{
    const int n = NumeroSelecionado();
    if (n <= 0) return;
    const ResultadoNFSe r = ImprimirNotaServico(db_, *componente_, n);
    if (!r.sucesso) UFuncoesMensagens::Erro(r.mensagem);
}

void TFrmGerenciarNFSE::GerarPdf()
{
    const int n = NumeroSelecionado();
    if (n <= 0) return;
    const ResultadoNFSe r = GerarPdfNotaServico(db_, *componente_, n);
    if (r.sucesso)
        UFuncoesMensagens::Aviso(r.mensagem);
    else
        UFuncoesMensagens::Alerta(r.mensagem);
}

// Asks for the recipient first, suggesting the taker's address, then configures the mail account
// and finally sends. Each stage can end the action before the next begins.
void TFrmGerenciarNFSE::EnviarPorEmail()
{
    const int n = NumeroSelecionado();
    if (n <= 0 || !pedirDestinatario) return;
    const std::optional<QString> para = pedirDestinatario(EmailDoTomador(db_, n));
    // Cancelling and confirming a blank address both stop here without a message.
    if (!para || para->trimmed().isEmpty()) return;
    // The station's account (its password revealed by the mail component only), its subject and text.
    const TLinhaParametros linha = ParametrosEmailNFSe(db_, estacao_);
    TDFeMailSmtp mail;
    // Setting up the account can throw; the error is shown and nothing is sent.
    try {
        ConfigurarMailSmtp(mail, linha, platform::Settings::value(QStringLiteral("Email"), QStringLiteral("ArquivoCA")).toString());
    } catch (const std::exception& e) {
        UFuncoesMensagens::Alerta(QStringLiteral("Não foi possível enviar o e-mail: ") + QString::fromUtf8(e.what()));
        return;
    }
    // A blank subject or text in the station's parameters gets a default with the invoice number:
    // for 57, "Recibo Provisório de Serviços 57".
    QString assunto = linha.Aparado(QStringLiteral("email_assunto"));
    if (assunto.isEmpty()) assunto = QStringLiteral("Recibo Provisório de Serviços %1").arg(n);
    QString mensagem = linha.Aparado(QStringLiteral("email_mensagem"));
    if (mensagem.isEmpty()) mensagem = QStringLiteral("Segue em anexo o RPS %1 e seu PDF.").arg(n);
    const ResultadoNFSe r = EnviarNotaServicoPorEmail(db_, *componente_, mail, n, *para, assunto, mensagem);
    if (r.sucesso)
        UFuncoesMensagens::Aviso(r.mensagem);
    else if (!r.mensagem.isEmpty())
        UFuncoesMensagens::Alerta(r.mensagem);
}

// Confirms first, then takes one of two ways. For the text-layout municipality the invoice is only
// marked as cancelled in the database; for any other the cancellation goes through the component
// to the city hall. The emitter is read anew each time, so the way follows the city code now
// stored.
void TFrmGerenciarNFSE::CancelarNota()
{
    if (!UFuncoesMensagens::Pergunta(QStringLiteral("Tem Certeza que deseja Cancelar esta nota?"))) return;
    if (!municipioTexto(LerEmitenteNFSe(db_, estacao_))) {
        const int n = NumeroSelecionado();
        if (n <= 0) {
            UFuncoesMensagens::Alerta(QStringLiteral("Nenhuma nota Fiscal Selecionada"));
            return;
        }
        const ResultadoNFSe r = CancelarNotaServicoNaPrefeitura(db_, *componente_, n);
        if (r.sucesso) {
            Listar();
            UFuncoesMensagens::Aviso(r.mensagem);
        } else {
            UFuncoesMensagens::Erro(r.mensagem);
        }
        return;
    }
    const int n = NumeroSelecionado();
    // The test on n comes first, so the database is not touched without a selection. An invoice
    // that could not be marked gets the same message as no selection.
    if (n <= 0 || !MarcarNotaServicoCancelada(db_, n)) {
        UFuncoesMensagens::Alerta(QStringLiteral("Nenhuma nota Fiscal Selecionada"));
        return;
    }
    Listar();
}

// A warning without a title uses the message box's default one.
void TFrmGerenciarNFSE::AvisarAoAbrir()
{
    for (const ResultadoNFSe& a : avisos_) {
        if (a.titulo.isEmpty())
            UFuncoesMensagens::Alerta(a.mensagem);
        else
            UFuncoesMensagens::Alerta(a.mensagem, a.titulo);
    }
}

// Show events come again whenever the window is hidden and shown, so the flag limits the warnings
// to the first. It is set before they appear, because an open message box keeps processing events
// and another show event would otherwise start them again.
void TFrmGerenciarNFSE::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (avisado_) return;
    avisado_ = true;
    AvisarAoAbrir();
}

// Escape closes the desk when the focused widget has not used the key itself; other keys get the
// default handling.
void TFrmGerenciarNFSE::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace nfse
