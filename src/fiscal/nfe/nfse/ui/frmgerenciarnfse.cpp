/*
 * Shows the invoices of a date range in a grid and starts the actions on them from its buttons and
 * rows. The constructor wires both dates to Listar, which fills the grid from the database again;
 * the grid's current row is the selection, read back through NumeroSelecionado. AbrirEntrada keeps
 * one entry window and hands it callbacks to refresh this list and to open the text file's window.
 * CancelarNota marks the invoice in the database and lists again, so the row shows its new status
 * and colour.
 */
#include "fiscal/nfe/nfse/ui/frmgerenciarnfse.h"

#include "fiscal/nfe/nfse/desk.h"
#include "fiscal/nfe/nfse/ui/frmemitirnfse.h"
#include "fiscal/nfe/nfse/ui/frmgerarnfse.h"
#include "shell/mensagens.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nfse {

namespace {

const QString kSemProvedor = QStringLiteral("Nenhum provedor de NFS-e para o município do emitente nesta versão: a nota não "
                                            "pode ser enviada, impressa ou cancelada na prefeitura por este sistema.");

bool municipioTexto(const EmitenteNFSe& e)
{
    // An empty municipality code matches no issuer; without that test an issuer with an empty
    // codigoCidade would pass as one of the text layout.
    const QString m = MunicipioArquivoTexto();
    return !m.isEmpty() && e.codigoCidade == m;
}

}  // namespace

TFrmGerenciarNFSE::TFrmGerenciarNFSE(QSqlDatabase db, int estacao, const QDate& hoje, QWidget* parent)
    : QWidget(parent), db_(db), estacao_(estacao)
{
    setObjectName(QStringLiteral("FrmGerenciarNFSE"));
    setWindowTitle(QStringLiteral("Gerenciamento de Notas Fiscais de Serviço"));
    resize(1000, 620);
    auto* raiz = new QVBoxLayout(this);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Mostrar Notas do Periodo")));
    periodo->addWidget(new QLabel(QStringLiteral("De:")));
    de = new QDateEdit(hoje.addDays(-15));
    ate = new QDateEdit(hoje);
    for (QDateEdit* d : {de, ate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    periodo->addWidget(de);
    periodo->addWidget(new QLabel(QStringLiteral("Ate:")));
    periodo->addWidget(ate);
    periodo->addStretch();
    raiz->addLayout(periodo);
    grade = new QTableWidget(0, 6);
    grade->setObjectName(QStringLiteral("notaservico"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Código"),
                                      QStringLiteral("Cliente"), QStringLiteral("Natureza da Operação"), QStringLiteral("Status")});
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
    for (QPushButton* b : {emitir, transmitir, imprimir, gerarPdf, cancelarNfse}) botoes->addWidget(b);
    botoes->addStretch();
    raiz->addLayout(botoes);

    // Connected after the dates got their first values, so the constructor queries once, through
    // the Listar at its end.
    connect(de, &QDateEdit::dateChanged, this, [this] { Listar(); });
    connect(ate, &QDateEdit::dateChanged, this, [this] { Listar(); });
    connect(emitir, &QPushButton::clicked, this, [this] { AbrirEntrada(); });
    connect(grade, &QTableWidget::cellDoubleClicked, this, [this] {
        if (const int n = NumeroSelecionado()) AbrirEntrada(n);
    });
    connect(cancelarNfse, &QPushButton::clicked, this, [this] { CancelarNota(); });
    for (QPushButton* b : {transmitir, imprimir, gerarPdf})
        connect(b, &QPushButton::clicked, this, [] { UFuncoesMensagens::Alerta(kSemProvedor); });
    Listar();
}

void TFrmGerenciarNFSE::Listar()
{
    const std::vector<NotaServicoListada> notas = ListarNotasServico(db_, de->date(), ate->date());
    // Rows beyond the new count are removed here, and setItem below deletes the item it replaces,
    // so listing again leaves no stale cell.
    grade->setRowCount(int(notas.size()));
    int i = 0;
    for (const NotaServicoListada& n : notas) {
        // A client code of 0 is shown as an empty cell, not as 0.
        const QStringList celulas{QString::number(n.numero), n.emissao.toString(QStringLiteral("dd/MM/yyyy")),
                                  n.codigoCliente ? QString::number(n.codigoCliente) : QString(), n.cliente, n.natureza, n.status};
        // Written to the text file: green; cancelled: red; both bold.
        const bool gerada = n.status == QLatin1String("Gerada"), cancelada = n.status == QLatin1String("Cancelada");
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            if (gerada || cancelada) {
                item->setBackground(gerada ? QColor(192, 220, 192) : QColor(255, 0, 0));
                item->setForeground(Qt::black);
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            grade->setItem(i, c, item);
        }
        ++i;
    }
}

int TFrmGerenciarNFSE::NumeroSelecionado() const
{
    // 0 stands for no selection: no current row, or a row without its number cell. Callers test
    // for it before they open or cancel an invoice.
    const int linha = grade->currentRow();
    if (linha < 0 || !grade->item(linha, 0)) return 0;
    return grade->item(linha, 0)->text().toInt();
}

TFrmEmitirNFSE* TFrmGerenciarNFSE::AbrirEntrada(int numero)
{
    // entrada_ is a QPointer, so it turns null if the window is destroyed and the next call builds
    // another. While it lives it is reused, with the issuer read when it was built.
    if (!entrada_) {
        const EmitenteNFSe emitente = LerEmitenteNFSe(db_, estacao_);
        entrada_ = new TFrmEmitirNFSE(db_, emitente, this);
        entrada_->aoFechar = [this] { Listar(); };
        // The text-layout municipality: the text file's window on the invoice, until it is closed.
        entrada_->Editor().abrirArquivoTexto = [this, emitente](int n) {
            auto* f = new TFrmGerarNFse(db_, emitente.cnpj, emitente.aliquotaIss, this);
            f->setWindowFlag(Qt::Window);
            f->setAttribute(Qt::WA_DeleteOnClose);
            f->setWindowModality(Qt::ApplicationModal);
            f->SelecionarNota(n);
            // The local loop holds the caller until the window is destroyed. That depends on
            // WA_DeleteOnClose above: if closing merely hid the window, destroyed would not fire
            // and exec would not return.
            QEventLoop espera;
            connect(f, &QObject::destroyed, &espera, &QEventLoop::quit);
            f->show();
            espera.exec();
        };
    }
    // A failed load is reported and the entry window is still shown; 0, as Emitir passes, skips
    // the load.
    if (numero > 0) {
        try {
            entrada_->AbrirNota(numero);
        } catch (const std::exception& e) {
            UFuncoesMensagens::Erro(QString::fromUtf8(e.what()));
        }
    }
    entrada_->show();
    entrada_->raise();
    return entrada_;
}

void TFrmGerenciarNFSE::CancelarNota()
{
    if (!UFuncoesMensagens::Pergunta(QStringLiteral("Tem Certeza que deseja Cancelar Está nota?"))) return;
    // The issuer is read again here, so the check goes by the current data and not by the entry
    // window's copy.
    if (!municipioTexto(LerEmitenteNFSe(db_, estacao_))) {
        UFuncoesMensagens::Alerta(kSemProvedor);
        return;
    }
    const int n = NumeroSelecionado();
    // With no selection the || stops before the database is touched; a number that no longer
    // exists gets the same message.
    if (n <= 0 || !MarcarNotaServicoCancelada(db_, n)) {
        UFuncoesMensagens::Alerta(QStringLiteral("Nenhuma nota Fiscal Selecionada"));
        return;
    }
    Listar();
}

void TFrmGerenciarNFSE::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace nfse
