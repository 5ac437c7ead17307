#include "exchange/ui/frm_transfere_produtos.h"

#include "exchange/ui/relatorio_transferencias.h"
#include "reports/formdeclarado.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace exchange {

namespace {
QTableWidgetItem* celula(const QString& t, bool editavel = false)
{
    auto* it = new QTableWidgetItem(t);
    if (!editavel) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}
QString br(const Decimal& d, int casas = 2) { return d.toStringBR(casas); }
}  // namespace

TFrmTransfereProdutos::TFrmTransfereProdutos(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QString cnpj, QWidget* parent)
    : QWidget(parent), db_(db), sessao_(std::move(sessao)), cnpj_(std::move(cnpj))
{
    setObjectName(QStringLiteral("FrmTransfereProdutos"));
    setWindowTitle(QStringLiteral("Transferencia de Produtos"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    paginas = new QTabWidget;
    paginas->addTab(paginaExportar(), QStringLiteral("Exportar"));
    paginas->addTab(paginaImportar(), QStringLiteral("Importar"));
    paginas->addTab(paginaRelatorio(), QStringLiteral("Relatório "));
    l->addWidget(paginas);
    escolherArquivoSalvar = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Arquivo de Transferencia"), QString(), QStringLiteral("Arquivo Texto (*.txt)"));
    };
    escolherArquivoAbrir = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo de Transferencia"), QString(), QStringLiteral("Arquivo Texto (*.txt)"));
    };
    ligar();
    resize(1000, 600);
    Pesquisar();
}

QWidget* TFrmTransfereProdutos::paginaExportar()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Pesquisa de Produtos (Codigo ou Nome)")), 0, 0);
    ChavePesquisa = new QLineEdit;
    ChavePesquisa->setObjectName(QStringLiteral("ChavePesquisa"));
    g->addWidget(ChavePesquisa, 1, 0, 1, 3);
    produtos = new QTableWidget(0, 5);
    produtos->setObjectName(QStringLiteral("produtos"));
    produtos->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Custo"),
                                         QStringLiteral("Preço Vista"), QStringLiteral("Estoque")});
    produtos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    produtos->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->addWidget(produtos, 2, 0, 1, 3);
    auto* adicionar = new QPushButton(QStringLiteral("Adicionar à Lista"));
    auto* remover = new QPushButton(QStringLiteral("Remover da Lista"));
    connect(adicionar, &QPushButton::clicked, this, &TFrmTransfereProdutos::AdicionarLista);
    connect(remover, &QPushButton::clicked, this, &TFrmTransfereProdutos::RemoverLista);
    g->addWidget(adicionar, 3, 0);
    g->addWidget(remover, 3, 1);
    envio = new QTableWidget(0, 5);
    envio->setObjectName(QStringLiteral("envio"));
    envio->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Custo"),
                                      QStringLiteral("Preço Vista"), QStringLiteral("Qtd Transf.")});
    envio->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    g->addWidget(envio, 4, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Caminho do Arquivo")), 5, 0);
    caminhoExporta = new QLineEdit;
    caminhoExporta->setReadOnly(true);
    g->addWidget(caminhoExporta, 6, 0, 1, 3);
    Exportar = new QPushButton(QStringLiteral("Exportar"));
    auto* limpar = new QPushButton(QStringLiteral("Limpar Lista"));
    connect(limpar, &QPushButton::clicked, this, [this] {
        envio_.clear();
        mostrarEnvio();
    });
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimirLista(false); });
    g->addWidget(Exportar, 7, 0);
    g->addWidget(limpar, 7, 1);
    g->addWidget(imprimir, 7, 2);
    return w;
}

QWidget* TFrmTransfereProdutos::paginaImportar()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    Carregar = new QPushButton(QStringLiteral("Carregar Produtos"));
    Importar = new QPushButton(QStringLiteral("Importar Produtos"));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimirLista(true); });
    g->addWidget(Carregar, 0, 0);
    g->addWidget(Importar, 0, 1);
    g->addWidget(imprimir, 0, 2);
    caminhoImporta = new QLineEdit;
    caminhoImporta->setReadOnly(true);
    g->addWidget(caminhoImporta, 1, 0, 1, 3);
    recebimento = new QTableWidget(0, 8);
    recebimento->setObjectName(QStringLiteral("recebimento"));
    recebimento->setHorizontalHeaderLabels({QStringLiteral("Seu Código"), QStringLiteral("Seu Produto"), QStringLiteral("Seu Preço Vista"),
                                            QStringLiteral("Código Importado"), QStringLiteral("Produto Importado"),
                                            QStringLiteral("Custo"), QStringLiteral("Preço Vista"), QStringLiteral("QTD")});
    recebimento->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    g->addWidget(recebimento, 2, 0, 1, 3);
    return w;
}

QWidget* TFrmTransfereProdutos::paginaRelatorio()
{
    relatorio = relatorios::criarFormDeclarado(RelatorioTransferencias(), db_);
    relatorio->setAttribute(Qt::WA_DeleteOnClose, false);
    return relatorio;
}

void TFrmTransfereProdutos::ligar()
{
    connect(ChavePesquisa, &QLineEdit::returnPressed, this, &TFrmTransfereProdutos::Pesquisar);
    connect(ChavePesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) ChavePesquisa->setText(t.toUpper());
    });
    connect(produtos, &QTableWidget::cellDoubleClicked, this, &TFrmTransfereProdutos::AdicionarLista);
    connect(envio, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
        if (c != 4) RemoverLista();
    });
    connect(envio, &QTableWidget::itemChanged, this, &TFrmTransfereProdutos::quantidadeEditada);
    connect(recebimento, &QTableWidget::itemChanged, this, &TFrmTransfereProdutos::codigoLocalEditado);
    connect(Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
    connect(Carregar, &QPushButton::clicked, this, [this] { CarregarClick(); });
    connect(Importar, &QPushButton::clicked, this, [this] { ImportarClick(); });
}

void TFrmTransfereProdutos::Pesquisar()
{
    try {
        encontrados_ = PesquisarProdutosTransferencia(db_, ChavePesquisa->text());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    produtos->setRowCount(static_cast<int>(encontrados_.size()));
    for (int i = 0; i < produtos->rowCount(); ++i) {
        const ProdutoTransferencia& p = encontrados_[static_cast<size_t>(i)];
        produtos->setItem(i, 0, celula(QString::number(p.codigo)));
        produtos->setItem(i, 1, celula(p.nome));
        produtos->setItem(i, 2, celula(br(p.custo)));
        produtos->setItem(i, 3, celula(br(p.precoVista)));
        produtos->setItem(i, 4, celula(br(p.estoque)));
    }
}

void TFrmTransfereProdutos::AdicionarLista()
{
    const int r = produtos->currentRow();
    if (r < 0 || r >= static_cast<int>(encontrados_.size())) return;
    const ProdutoTransferencia& p = encontrados_[static_cast<size_t>(r)];
    LinhaTransferencia l;
    l.codigo = p.codigo;
    l.nome = p.nome;
    l.qtd = Decimal::fromInt(1);
    l.custo = p.custo;
    l.precoVista = p.precoVista;
    envio_.push_back(l);
    mostrarEnvio();
}

void TFrmTransfereProdutos::RemoverLista()
{
    const int r = envio->currentRow();
    if (r < 0 || r >= static_cast<int>(envio_.size())) return;
    envio_.erase(envio_.begin() + r);
    mostrarEnvio();
}

void TFrmTransfereProdutos::mostrarEnvio()
{
    preenchendo_ = true;
    envio->setRowCount(static_cast<int>(envio_.size()));
    for (int i = 0; i < envio->rowCount(); ++i) {
        const LinhaTransferencia& l = envio_[static_cast<size_t>(i)];
        envio->setItem(i, 0, celula(QString::number(l.codigo)));
        envio->setItem(i, 1, celula(l.nome));
        envio->setItem(i, 2, celula(br(l.custo)));
        envio->setItem(i, 3, celula(br(l.precoVista)));
        envio->setItem(i, 4, celula(l.qtd.toShortString(QLatin1Char(',')), true));
    }
    preenchendo_ = false;
}

void TFrmTransfereProdutos::quantidadeEditada(QTableWidgetItem* it)
{
    if (preenchendo_ || it->column() != 4 || it->row() >= static_cast<int>(envio_.size())) return;
    LinhaTransferencia& l = envio_[static_cast<size_t>(it->row())];
    bool ok = false;
    const Decimal q = Decimal::fromString(it->text(), &ok);
    if (!ok || q <= Decimal()) {
        funcoes::Alerta(QStringLiteral("Quantidade inválida: \"%1\".").arg(it->text()));
        mostrarEnvio();
        return;
    }
    try {
        const auto p = ProdutoTransferenciaPorCodigo(db_, l.codigo);
        if (p && q > p->estoque && !funcoes::Pergunta(QStringLiteral("Quantidade maior que o estoque Atual; Deseja Continuar?"))) {
            mostrarEnvio();
            return;
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        mostrarEnvio();
        return;
    }
    l.qtd = q;
    mostrarEnvio();
}

bool TFrmTransfereProdutos::ImprimirLista(bool recebimento)
{
    const std::vector<LinhaTransferencia>& l = recebimento ? recebidas_ : envio_;
    if (l.empty()) {
        funcoes::Alerta(QStringLiteral("Nenhum produto incluso na Lista"));
        return false;
    }
    const report::ResultadoSaida r = ImprimirListaTransferencia(l, recebimento, empresa);
    if (!r.erro.isEmpty()) {
        funcoes::Erro(r.erro);
        return false;
    }
    return true;
}

QString TFrmTransfereProdutos::cnpj()
{
    if (lerCnpj) {
        try {
            const QString lido = lerCnpj();
            if (!lido.trimmed().isEmpty()) cnpj_ = lido;
        } catch (const std::exception&) {
            // the settings unread: the CNPJ known so far stands
        }
    }
    return cnpj_;
}

bool TFrmTransfereProdutos::ExportarClick()
{
    if (envio_.empty()) {
        funcoes::Alerta(kMsgListaVazia);
        return false;
    }
    if (cnpj().trimmed().isEmpty()) {
        funcoes::Alerta(kMsgSemCnpj);
        return false;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja Criar o arquivo de Transferencia e retirar do Estoque?"))) return false;
    QString arquivo = escolherArquivoSalvar ? escolherArquivoSalvar() : QString();
    if (arquivo.isEmpty()) return false;
    caminhoExporta->setText(arquivo);
    if (!arquivo.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".txt");
    if (QFileInfo::exists(arquivo) && !funcoes::Pergunta(QStringLiteral("Já Existe um Arquivo com esse  nome! Dejesa Substituir?")))
        return false;
    try {
        UFuncoesProdutos::ServicoEstoque estoque(db_, sessao_);
        const int n = EnviarTransferencia(estoque, cnpj_, envio_, arquivo, hoje());
        caminhoExporta->setText(arquivo);
        funcoes::Aviso(QStringLiteral("Arquivo Criado com Sucesso! (transferência nº %1)").arg(n));
        if (funcoes::Pergunta(QStringLiteral("Deseja imprimir a Lista?"))) ImprimirLista(false);
    } catch (const ETransferenciaGravada& e) {
        // the goods left the stock: sending again would take them out twice
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        envio_.clear();
        mostrarEnvio();
        Pesquisar();
        return false;
    } catch (const std::exception& e) {
        // an unknown outcome keeps the list, to be checked against the stock
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("A transferência não foi feita; nada foi alterado.") + u'\r' + funcoes::MensagemErroUsuario(e),
            kIncertezaEnvio));
        return false;
    }
    envio_.clear();
    mostrarEnvio();
    Pesquisar();
    return true;
}

bool TFrmTransfereProdutos::CarregarClick()
{
    if (cnpj().trimmed().isEmpty()) {
        funcoes::Alerta(kMsgSemCnpj);
        return false;
    }
    const QString arquivo = escolherArquivoAbrir ? escolherArquivoAbrir() : QString();
    if (arquivo.isEmpty()) return false;
    caminhoImporta->setText(arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        funcoes::Alerta(QStringLiteral("Arquivo não encontrado"));
        return false;
    }
    try {
        ArquivoRecebido a = LerArquivoTransferencia(f.readAll());
        if (MesmoCnpj(a.cnpj, cnpj_)) {
            funcoes::Alerta(kMsgMesmoCnpj);
            return false;
        }
        // lines already listed stay and a second file adds to them, but the same file listed twice
        // would enter twice
        for (const LinhaTransferencia& l : recebidas_)
            if (l.hashArquivo == a.hash) {
                funcoes::Alerta(QStringLiteral("Este arquivo já está na lista para importar."));
                return false;
            }
        // Enter keeps the file out: taking it again is an explicit choice, logged by the receive
        bool reimportar = false;
        if (const auto antes = ArquivoJaImportado(db_, a.hash, a.hashBytes)) {
            if (!funcoes::perguntaNao(PerguntaReimportar(*antes))) return false;
            reimportar = true;
        }
        ProporProdutosLocais(db_, a.linhas);
        reimportar_ = reimportar_ || reimportar;
        recebidas_.insert(recebidas_.end(), a.linhas.begin(), a.linhas.end());
        arquivo_ = std::move(a);
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
        return false;
    }
    mostrarRecebimento();
    if (funcoes::Pergunta(QStringLiteral("Deseja imprimir a Lista?"))) ImprimirLista(true);
    return true;
}

void TFrmTransfereProdutos::mostrarRecebimento()
{
    preenchendo_ = true;
    recebimento->setRowCount(static_cast<int>(recebidas_.size()));
    for (int i = 0; i < recebimento->rowCount(); ++i) {
        const LinhaTransferencia& l = recebidas_[static_cast<size_t>(i)];
        recebimento->setItem(i, 0, celula(l.codigoLocal > 0 ? QString::number(l.codigoLocal) : QString(), true));
        recebimento->setItem(i, 1, celula(l.nomeLocal));
        recebimento->setItem(i, 2, celula(l.codigoLocal > 0 ? br(l.precoVistaLocal) : QString()));
        recebimento->setItem(i, 3, celula(QString::number(l.codigo)));
        recebimento->setItem(i, 4, celula(l.nome));
        recebimento->setItem(i, 5, celula(br(l.custo)));
        recebimento->setItem(i, 6, celula(br(l.precoVista)));
        recebimento->setItem(i, 7, celula(l.qtd.toShortString(QLatin1Char(','))));
    }
    preenchendo_ = false;
}

void TFrmTransfereProdutos::codigoLocalEditado(QTableWidgetItem* it)
{
    if (preenchendo_ || it->column() != 0 || it->row() >= static_cast<int>(recebidas_.size())) return;
    LinhaTransferencia& l = recebidas_[static_cast<size_t>(it->row())];
    l.codigoLocal = 0;
    l.nomeLocal.clear();
    l.precoVistaLocal = Decimal();
    const QString t = it->text().trimmed();
    if (!t.isEmpty()) {
        bool ok = false;
        const qint64 c = t.toLongLong(&ok);
        const auto p = ok ? ProdutoTransferenciaPorCodigo(db_, c) : std::nullopt;
        if (!p) funcoes::Alerta(QStringLiteral("Produto não Encontrado!"));
        else {
            l.codigoLocal = p->codigo;
            l.nomeLocal = p->nome;
            l.precoVistaLocal = p->precoVista;
        }
    }
    mostrarRecebimento();
}

bool TFrmTransfereProdutos::ImportarClick()
{
    try {
        UFuncoesProdutos::ServicoEstoque estoque(db_, sessao_);
        std::optional<Reimportacao> reimportacao;
        if (reimportar_) reimportacao = Reimportacao{estacao, sessao_.idUsuario, sessao_.usuario};
        const int n = ReceberTransferencia(estoque, arquivo_, recebidas_, hoje(), reimportacao);
        funcoes::Aviso(QStringLiteral("Produtos importados com sucesso! (transferência nº %1)").arg(n));
    } catch (const ETransferencia& e) {
        funcoes::Alerta(e.Message());
        return false;
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Os produtos não foram importados; nada foi alterado.") + u'\r' + funcoes::MensagemErroUsuario(e),
            kIncertezaRecebimento));
        return false;
    }
    recebidas_.clear();
    reimportar_ = false;
    mostrarRecebimento();
    Pesquisar();  // the stock shown is the stock received
    return true;
}

}  // namespace exchange
