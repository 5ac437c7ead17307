#include "invoicing/config/ui/frmparametrosnfe.h"

#include "fiscal/framework/ssl/confianca.h"

#include "invoicing/config/configuracao.h"
#include "invoicing/config/estacao/comandos_sat.h"
#include "invoicing/config/estacao/configurador.h"
#include "invoicing/config/estacao/importacao_certificado.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/principal/ui/paginas_parametros.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kTabela = QStringLiteral("parametros_nota");

}  // namespace

TFrmParametrosNFE::TFrmParametrosNFE(QSqlDatabase db, int estacao, int loja, std::function<void()> atualizar,
                                     std::function<QString()> escolherCertificado, QWidget* parent)
    : QDialog(parent), editor_(db, estacao), ligacoes_(editor_), atualizar_(std::move(atualizar)),
      escolherCertificado_(std::move(escolherCertificado))
{
    setObjectName(QStringLiteral("FrmParametrosNFE"));
    setWindowTitle(QStringLiteral("Configurações GERAIS"));
    resize(1000, 680);
    ligacoes_.perguntar = [](const QString& m) { return UFuncoesMensagens::Pergunta(m); };
    pesquisarEmitente = [this]() -> std::optional<QVariantMap> {
        shell::ConfigPesquisa c;
        c.tabela = kTabela;
        c.chave = QStringLiteral("estacao");
        c.colunaPesquisa = QStringLiteral("emitente_razaosocial");
        c.colunas = QStringLiteral("estacao, emitente_cnpj, emitente_ie, emitente_razaosocial, emitente_nomefantasia, "
                                   "emitente_telefone, emitente_cep, emitente_logradouro, emitente_numero, "
                                   "emitente_complemento, emitente_bairro, emitente_cod_cidade, emitente_cidade, emitente_uf");
        c.titulo = QStringLiteral("Pesquisa De Estação");
        c.descricoes = QStringList{QStringLiteral("Estação"),     QStringLiteral("CNPJ"),      QStringLiteral("Inscrição Estadual"),
                                   QStringLiteral("Razão Social"), QStringLiteral("Nome Fantasia"), QStringLiteral("Telefone"),
                                   QStringLiteral("Cep"),          QStringLiteral("Endereço"),  QStringLiteral("Número"),
                                   QStringLiteral("Complemento"),  QStringLiteral("Bairro"),    QStringLiteral("Cod.Cidade"),
                                   QStringLiteral("Cidade"),       QStringLiteral("UF")};
        const std::optional<QSqlRecord> r = shell::ExecutarPesquisa(editor_.Banco(), c, this);
        if (!r) return std::nullopt;
        QVariantMap m;
        for (int i = 0; i < r->count(); ++i) m.insert(r->fieldName(i).toLower(), r->value(i));
        return m;
    };
    editor_.Abrir(loja);
    montar();
}

void TFrmParametrosNFE::montar()
{
    auto* raiz = new QVBoxLayout(this);
    paginas_ = new parametros::PaginasParametros(ligacoes_, this);
    paginas_->avisar = [](const QString& m) { UFuncoesMensagens::Alerta(m); };
    const auto pesquisaPadrao = paginas_->pesquisarCodigo;
    paginas_->pesquisarCodigo = [this, pesquisaPadrao](const QString& tabela) -> std::optional<QString> {
        if (tabela != QLatin1String("cidades")) return pesquisaPadrao(tabela);
        shell::ConfigPesquisa c;
        c.tabela = QStringLiteral("cidades");
        c.chave = QStringLiteral("codigo_cidade");
        c.colunaPesquisa = QStringLiteral("nome_cidade");
        c.colunas = QStringLiteral("codigo_cidade, nome_cidade,  nome_uf,codigo_estado, sigla_estado");
        c.descricoes = QStringList{QStringLiteral("Código"), QStringLiteral("Cidade"), QStringLiteral("Estado")};
        c.titulo = QStringLiteral("Pesquisa De Cidades ");
        const std::optional<QSqlRecord> r = shell::ExecutarPesquisa(editor_.Banco(), c, this);
        if (!r) return std::nullopt;
        return r->value(QStringLiteral("codigo_cidade")).toString();
    };
    raiz->addWidget(paginas_, 1);

    // The certificates: the store's picker and the import of a file, for goods and for services.
    auto certificado = [this](const QString& pagina, bool servicos) {
        QFormLayout* f = paginas_->Formulario(pagina);
        auto* linha = new QWidget;
        auto* h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        auto* escolher = new QPushButton(QStringLiteral("Selecionar certificado..."));
        escolher->setObjectName(servicos ? QStringLiteral("nFSE_NUMERO_SERIE_Certificado") : QStringLiteral("Serie_Certificado"));
        const QString coluna = servicos ? QStringLiteral("nfse_numero_serie_certificado") : QStringLiteral("certificado_numserie");
        connect(escolher, &QPushButton::clicked, this, [this, coluna] {
            const QString s = escolherCertificado_ ? escolherCertificado_().trimmed() : QString();
            if (s.isEmpty()) return;  // cancelled: the old serial stays
            ligacoes_.Definir(coluna, s);
            paginas_->Atualizar();
        });
        auto* importar = new QPushButton(QStringLiteral("Importar certificado"));
        importar->setObjectName(servicos ? QStringLiteral("ImportarCertificadoNFSe") : QStringLiteral("ImportarCertificado"));
        connect(importar, &QPushButton::clicked, this, [this, servicos] {
            const QString arq = QFileDialog::getOpenFileName(this, QStringLiteral("Importar certificado"), QString(),
                                                             QStringLiteral("Certificados PKCS#12 (*.pfx *.p12)"));
            if (arq.isEmpty()) return;
            bool ok = false;
            const QString senha = QInputDialog::getText(this, QStringLiteral("Importar certificado"),
                                                        QStringLiteral("Senha do certificado:"), QLineEdit::Password,
                                                        QString(), &ok);
            if (!ok) return;
            const QString erro = ImportarCertificado(arq, senha, servicos);
            if (!erro.isEmpty()) UFuncoesMensagens::Alerta(erro);
        });
        h->addWidget(escolher);
        h->addWidget(importar);
        if (!servicos) {
            // the ICP-Brasil chain (the ITI's bundle) into the trust folder the signers are checked against
            auto* cadeia = new QPushButton(QStringLiteral("Importar cadeia"));
            cadeia->setObjectName(QStringLiteral("ImportarCadeia"));
            cadeia->setToolTip(QStringLiteral("Importa as ACs da ICP-Brasil (o ACcompactado.zip do ITI, .p7b, PEM ou DER) "
                                              "para a pasta de confiança"));
            connect(cadeia, &QPushButton::clicked, this, [this] {
                const QString arq = QFileDialog::getOpenFileName(
                    this, QStringLiteral("Importar cadeia da ICP-Brasil"), QString(),
                    QStringLiteral("Certificados (*.zip *.p7b *.p7c *.pem *.crt *.cer *.der);;Todos (*)"));
                if (arq.isEmpty()) return;
                UFuncoesMensagens::Aviso(ImportarCadeia(arq), QStringLiteral("Importar cadeia da ICP-Brasil"));
            });
            h->addWidget(cadeia);
        }
        h->addStretch();
        f->insertRow(2, QString(), linha);
    };
    certificado(QStringLiteral("Geral"), false);
    certificado(QStringLiteral("Fiscal/NFSe"), true);
    enderecosServicos();

    // The checkout logo: a double click loads a JPEG fitted into 519 x 245.
    logo_ = new QLabel;
    logo_->setObjectName(QStringLiteral("imagem"));
    logo_->setFixedSize(260, 123);
    logo_->setFrameShape(QFrame::Box);
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setScaledContents(true);
    logo_->setToolTip(QStringLiteral("Clique duas vezes para escolher o logo (JPG)"));
    new parametros::AcaoEmEvento(logo_, [](QEvent* e) { return e->type() == QEvent::MouseButtonDblClick; }, [this] {
        const QString arq = QFileDialog::getOpenFileName(this, QStringLiteral("Logo"), QString(), QStringLiteral("JPG (*.jpg)"));
        if (arq.isEmpty()) return;
        const QString erro = CarregarLogo(arq);
        if (!erro.isEmpty()) UFuncoesMensagens::Erro(erro);
    });
    paginas_->Formulario(QStringLiteral("Geral"))->insertRow(9, QStringLiteral("Logo"), logo_);
    mostrarLogo();

    // The SAT commands: asked first, the button disabled while the device works, restored in any case.
    auto comandoSAT = [this](const QString& legenda, const QString& andamento, const char* nome, auto comando) {
        auto* b = new QPushButton(legenda);
        b->setObjectName(QLatin1String(nome));
        connect(b, &QPushButton::clicked, this, [this, b, legenda, andamento, comando] {
            if (!UFuncoesMensagens::Pergunta(QStringLiteral("Para Efetuar este procedimento o CNPJ da Empresa deve estar "
                                                            "configurado corretamente, deseja continuar?")))
                return;
            // the device as the window shows it: the library and code just typed count before the confirm
            LerCampos();
            const fiscalconfig::ConfiguracaoFiscal c = fiscalconfig::ConfiguracaoDaLinha(editor_.Linha(), editor_.Estacao());
            b->setEnabled(false);
            b->setText(andamento);
            const QString r = comando(c);
            b->setEnabled(true);
            b->setText(legenda);
            UFuncoesMensagens::Aviso(r);
        });
        return b;
    };
    auto* comandos = new QHBoxLayout;
    comandos->addWidget(comandoSAT(QStringLiteral("Ativar SAT"), QStringLiteral("Ativando..."), "AtivarSAT",
                                   [this](const fiscalconfig::ConfiguracaoFiscal& c) {
                                       return fiscalconfig::AtivarSATDaEstacao(
                                           c, editor_.Valor(QStringLiteral("emitente_cnpj")).toString(),
                                           editor_.Valor(QStringLiteral("emitente_uf")).toString());
                                   }));
    comandos->addWidget(comandoSAT(QStringLiteral("Associar"), QStringLiteral("Associando..."), "AssociarSAT",
                                   [this](const fiscalconfig::ConfiguracaoFiscal& c) {
                                       return fiscalconfig::AssociarAssinaturaSAT(
                                           c, editor_.Valor(QStringLiteral("sat_assinaturasw")).toString());
                                   }));
    comandos->addStretch();
    paginas_->Formulario(QStringLiteral("Fiscal/SAT"))->addRow(comandos);

    // The partner page: locked until the partner's code and password are accepted.
    QFormLayout* parceiro = paginas_->Formulario(QStringLiteral("Parceiro"));
    auto* aviso = new QLabel(QStringLiteral("Área Reservada para os Parceiros Revendedores do QVR"));
    QFont negrito = aviso->font();
    negrito.setBold(true);
    aviso->setFont(negrito);
    loginParceiro_ = new QGroupBox(QStringLiteral("Login Parceiro"));
    loginParceiro_->setObjectName(QStringLiteral("LoginParceiro"));
    auto* fl = new QFormLayout(loginParceiro_);
    auto* usuario = new QLineEdit;
    usuario->setObjectName(QStringLiteral("parceiro_login_usuario"));
    auto* senha = new QLineEdit;
    senha->setObjectName(QStringLiteral("parceiro_login_senha"));
    senha->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("parceiro_login_ok"));
    fl->addRow(QStringLiteral("Usuário"), usuario);
    fl->addRow(QStringLiteral("Senha"), senha);
    fl->addRow(ok);
    connect(ok, &QPushButton::clicked, this, [this, usuario, senha] {
        const QString erro = EntrarParceiro(usuario->text(), senha->text());
        senha->clear();
        if (!erro.isEmpty()) {
            UFuncoesMensagens::Alerta(erro);
            usuario->setFocus();
        }
    });
    parceiro->insertRow(0, aviso);
    parceiro->insertRow(1, loginParceiro_);

    // The users' list of the auto-login, refilled whenever the page "Geral" is shown.
    connect(paginas_, &QTabWidget::currentChanged, this, [this] {
        if (paginas_->currentWidget() != paginas_->Aba(QStringLiteral("Geral"))) return;
        if (auto* c = qobject_cast<QComboBox*>(Campo(QStringLiteral("autologin_userlogin")))) {
            const QSignalBlocker b(c);
            c->clear();
            c->addItems(ligacoes_.Itens(fiscalconfig::TLigacoesNFE::Campo(QStringLiteral("autologin_userlogin"))));
        }
        paginas_->Atualizar();
    });

    auto* botoes = new QHBoxLayout;
    auto* importar = new QPushButton(QStringLiteral("Importar Configurações"));
    importar->setObjectName(QStringLiteral("ImportaConfig"));
    auto* empresas = new QPushButton(QStringLiteral("&Empresas"));
    empresas->setObjectName(QStringLiteral("incluir_empresa"));
    empresas->setToolTip(QStringLiteral("Clique aqui para Incluir outras Empresas"));
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    botoes->addWidget(importar);
    botoes->addWidget(empresas);
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    connect(importar, &QPushButton::clicked, this, [this] { ImportarEmitente(pesquisarEmitente ? pesquisarEmitente() : std::nullopt); });
    connect(empresas, &QPushButton::clicked, this, [this] { IncluirEmpresa(); });
    connect(confirmar, &QPushButton::clicked, this, [this] {
        if (Confirmar()) {
            fechando_ = true;
            accept();
        }
    });
    connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
    // Every change of the pages: the CNPJ's mask follows the person type.
    for (QWidget* w : paginas_->findChildren<QWidget*>())
        if (w->objectName() == QLatin1String("emitente_pessoa"))
            connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this, [this] { aposMudar(); });
    aposMudar();
    // Opened on the emitter and, inside "Fiscal", on the SAT.
    paginas_->setCurrentIndex(0);
}

// The authorities' address table and CA bundle are the installation's, kept with this station's
// settings rather than in the row; they are edited here so that a homologation stand-in (or a
// private CA) is set where the rest of the fiscal configuration is.
void TFrmParametrosNFE::enderecosServicos()
{
    QFormLayout* f = paginas_->Formulario(QStringLiteral("Fiscal/NFe"));
    if (!f) return;
    auto linha = [this, f](const QString& rotulo, const char* nome, QLineEdit*& campo, bool pasta) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        campo = new QLineEdit;
        campo->setObjectName(QLatin1String(nome));
        auto* procurar = new QPushButton(QStringLiteral("..."));
        procurar->setObjectName(QLatin1String(nome) + QStringLiteral("_procurar"));
        procurar->setFixedWidth(32);
        QLineEdit* c = campo;
        connect(procurar, &QPushButton::clicked, this, [this, c, rotulo, pasta] {
            const QString escolhido =
                pasta ? paginas_->escolherPasta(rotulo, c->text())
                      : paginas_->escolherArquivo(rotulo, QStringLiteral("Certificados (*.pem *.crt *.cer);;Todos (*)"));
            if (!escolhido.isEmpty()) c->setText(escolhido);
        });
        h->addWidget(campo, 1);
        h->addWidget(procurar);
        f->addRow(rotulo, w);
    };
    linha(QStringLiteral("Tabela de endereços dos serviços (pasta)"), "pasta_endpoints", pastaEndpoints_, true);
    linha(QStringLiteral("Certificados da autoridade (CA)"), "arquivo_ca", arquivoCA_, false);
    pastaEndpoints_->setPlaceholderText(fiscalconfig::EnderecosServicos::PastaPadrao());
    arquivoCA_->setPlaceholderText(QStringLiteral("os do sistema"));
    mostrarEnderecos();
}

void TFrmParametrosNFE::mostrarEnderecos()
{
    if (!pastaEndpoints_) return;
    const fiscalconfig::EnderecosServicos e = fiscalconfig::EnderecosServicos::Ler();
    pastaEndpoints_->setText(e.pastaEndpoints);
    arquivoCA_->setText(e.arquivoCA);
}

bool TFrmParametrosNFE::enderecosAlterados() const
{
    if (!pastaEndpoints_) return false;
    const fiscalconfig::EnderecosServicos e = fiscalconfig::EnderecosServicos::Ler();
    return pastaEndpoints_->text().trimmed() != e.pastaEndpoints || arquivoCA_->text().trimmed() != e.arquivoCA;
}

void TFrmParametrosNFE::aposMudar()
{
    const QString pessoa = editor_.Valor(QStringLiteral("emitente_pessoa")).toString().trimmed().toUpper();
    if (pessoa == pessoa_ || (pessoa != QLatin1String("F") && pessoa != QLatin1String("J") && !pessoa_.isEmpty())) return;
    pessoa_ = pessoa;
    auto* cnpj = qobject_cast<QLineEdit*>(Campo(QStringLiteral("emitente_cnpj")));
    if (!cnpj) return;
    const fiscalconfig::MascaraDocumento m = fiscalconfig::MascaraDoEmitente(pessoa);
    const QString texto = cnpj->text();
    cnpj->setInputMask(m.mascara);
    cnpj->setText(texto);
    if (QFormLayout* f = paginas_->Formulario(QStringLiteral("Emitente")))
        if (auto* rotulo = qobject_cast<QLabel*>(f->labelForField(cnpj))) rotulo->setText(m.legenda);
}

QWidget* TFrmParametrosNFE::Campo(const QString& coluna) const { return paginas_->Campo(kTabela, coluna); }

void TFrmParametrosNFE::LerCampos()
{
    const QString recusa = paginas_->Recolher();
    if (!recusa.isEmpty()) UFuncoesMensagens::Alerta(recusa);
}

bool TFrmParametrosNFE::Confirmar()
{
    LerCampos();
    // The addresses first, so that the configuration run below already uses them.
    const bool enderecosNovos = enderecosAlterados();
    if (pastaEndpoints_) {
        const QString r = fiscalconfig::EnderecosServicos{pastaEndpoints_->text(), arquivoCA_->text()}.Gravar();
        if (!r.isEmpty()) {
            UFuncoesMensagens::Alerta(r);
            QLineEdit* campo = r.startsWith(QStringLiteral("Tabela")) ? pastaEndpoints_ : arquivoCA_;
            for (QTabWidget* t : findChildren<QTabWidget*>())
                for (int i = 0; i < t->count(); ++i)
                    if (t->widget(i)->isAncestorOf(campo)) t->setCurrentIndex(i);
            campo->setFocus();
            return false;
        }
    }
    QString recusa;
    bool configurada = false;
    try {
        recusa = editor_.Confirmar([this, &configurada] {
            configurada = true;
            if (atualizar_) atualizar_();
        });
        // new addresses alone take effect at once too
        if (recusa.isEmpty() && enderecosNovos && !configurada && atualizar_) atualizar_();
    } catch (const std::exception& e) {
        UFuncoesMensagens::Erro(QString::fromUtf8(e.what()));
        return false;
    }
    if (!recusa.isEmpty()) {
        UFuncoesMensagens::Alerta(recusa);
        if (QWidget* c = Campo(QStringLiteral("emitente_cnpj"))) c->setFocus();
        return false;
    }
    paginas_->Reexibir();
    return true;
}

QString TFrmParametrosNFE::ImportarCadeia(const QString& arquivo)
{
    try {
        const confianca::Pasta pasta = confianca::PastaPadrao();
        return QStringLiteral("Pasta de confiança: ") + pasta.caminho + QLatin1Char('\n') +
               confianca::Importar(arquivo, pasta).resumo();
    } catch (const std::exception& e) {
        return QStringLiteral("A cadeia não foi importada: ") + QString::fromUtf8(e.what());
    }
}

QString TFrmParametrosNFE::ImportarCertificado(const QString& arquivo, const QString& senha, bool servicos)
{
    LerCampos();
    const fiscalconfig::CertificadoImportado r = fiscalconfig::ImportarCertificado(
        arquivo, senha, editor_.Valor(QStringLiteral("emitente_cnpj")).toString(), QDate::currentDate());
    if (!r.erro.isEmpty()) return r.erro;
    ligacoes_.Definir(servicos ? QStringLiteral("nfse_numero_serie_certificado") : QStringLiteral("certificado_numserie"),
                      r.numeroSerie);
    ligacoes_.Definir(servicos ? QStringLiteral("nfse_senha_certificado") : QStringLiteral("certificado_senha"), senha);
    paginas_->Atualizar();
    return {};
}

void TFrmParametrosNFE::IncluirEmpresa()
{
    // The company being edited is saved first when it changed.
    if (editor_.Alterado() && !Confirmar()) return;
    editor_.NovaEmpresa();
    paginas_->Reexibir();
    mostrarLogo();
    paginas_->setCurrentIndex(0);
    if (QWidget* c = Campo(QStringLiteral("emitente_cnpj"))) c->setFocus();
}

void TFrmParametrosNFE::ImportarEmitente(const std::optional<QVariantMap>& linha)
{
    if (!linha) return;
    LerCampos();
    ligacoes_.ImportarEmitente(*linha);
    paginas_->Atualizar();
}

QString TFrmParametrosNFE::EntrarParceiro(const QString& codigo, const QString& senha)
{
    const QString erro = ligacoes_.AcessoParceiro().Entrar(codigo, senha);
    if (!erro.isEmpty()) return erro;
    loginParceiro_->hide();
    paginas_->Atualizar();
    if (QWidget* nome = Campo(QStringLiteral("parceiro_nome"))) nome->setFocus();
    return {};
}

QString TFrmParametrosNFE::CarregarLogo(const QString& arquivo)
{
    try {
        editor_.DefinirLogo(fiscalconfig::RedimensionaFoto(arquivo));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    mostrarLogo();
    return {};
}

void TFrmParametrosNFE::mostrarLogo()
{
    QPixmap p;
    if (!editor_.Logo().isEmpty() && p.loadFromData(editor_.Logo())) logo_->setPixmap(p);
    else logo_->setText(QStringLiteral("(sem logo)"));
}

void TFrmParametrosNFE::Cancelar()
{
    editor_.Cancelar();
    paginas_->Reexibir();
    mostrarLogo();
    mostrarEnderecos();
}

bool TFrmParametrosNFE::podeDescartar()
{
    LerCampos();
    if (!editor_.Alterado() && !enderecosAlterados()) return true;
    return UFuncoesMensagens::Pergunta(QStringLiteral("As alterações não foram gravadas. Deseja descartá-las?"));
}

void TFrmParametrosNFE::reject()
{
    if (!fechando_ && !podeDescartar()) return;
    fechando_ = true;
    editor_.Cancelar();
    QDialog::reject();
}

void TFrmParametrosNFE::closeEvent(QCloseEvent* e)
{
    if (!fechando_ && !podeDescartar()) {
        e->ignore();
        return;
    }
    fechando_ = true;
    editor_.Cancelar();
    QDialog::closeEvent(e);
}
