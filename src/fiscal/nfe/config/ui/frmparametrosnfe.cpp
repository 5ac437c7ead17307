#include "fiscal/nfe/config/ui/frmparametrosnfe.h"

#include "fiscal/nfe/config/estacao/comandos_sat.h"
#include "fiscal/nfe/config/estacao/configurador.h"
#include "fiscal/nfe/config/estacao/importacao_certificado.h"
#include "shell/mensagens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using Cod = TFrmParametrosNFE::Codificacao;

const std::vector<TFrmParametrosNFE::Ligacao>& TFrmParametrosNFE::Ligacoes()
{
    static const std::vector<Ligacao> l = {
        {"Emitente", "emitente_cnpj", "CNPJ", Cod::Texto},
        {"Emitente", "emitente_ie", "Inscrição Estadual", Cod::Texto},
        {"Emitente", "emitente_razaosocial", "Razão Social", Cod::Texto},
        {"Emitente", "emitente_nomefantasia", "Nome Fantasia", Cod::Texto},
        {"Emitente", "emitente_cidade", "Cidade", Cod::Texto},
        {"Emitente", "emitente_uf", "Estado", Cod::Texto},
        {"NFe", "webservice_uf", "Selecione o Estado de Destino", Cod::Lista,
         "AC|AL|AP|AM|BA|CE|DF|ES|GO|MA|MT|MS|MG|PA|PB|PR|PE|PI|RJ|RN|RS|RO|RR|SC|SP|SE|TO"},
        {"NFe", "webservice_versao", "Versão", Cod::Lista, "4.00"},
        {"NFe", "webservice_ambiente", "Ambiente", Cod::ZeroUm, "Produção|Homologação"},
        {"NFe", "certificado_numserie", "Número de Série", Cod::Texto},
        {"NFe", "certificado_senha", "Senha", Cod::Segredo},
        {"NFCe", "utilizar_nfce", "Utilizar NFCe", Cod::SimNao},
        {"NFCe", "nfce_ambiente", "Ambiente", Cod::ZeroUm, "Produção|Homologação"},
        {"NFCe", "nfce_idcsc", "ID CSC", Cod::Texto},
        {"NFCe", "csc_nfce", "CSC", Cod::Segredo},
        {"NFCe", "nfce_impressora_padrao", "Impressora", Cod::Texto},
        {"NFCe", "nfce_imprimir_logo", "Imprimir", Cod::Booleano},
        {"SAT", "utilizar_sat", "Utilizar SAT", Cod::SimNao},
        {"SAT", "sat_modelo", "Modelo", Cod::Lista, "satNenhum|satDinamico_cdecl|satDinamico_stdcall|mfe_Integrador_XML"},
        {"SAT", "sat_dll", "DLL", Cod::Texto},
        {"SAT", "sat_codigo_ativacao", "Código de Ativação", Cod::Segredo},
        {"SAT", "sat_ambiente", "Ambiente", Cod::ZeroUm, "Produção|Homologação"},
        {"SAT", "sat_versao", "Versão", Cod::Lista, "0,07|0,08|0,09"},
        {"Geral", "email_host", "Servidor SMTP", Cod::Texto},
        {"Geral", "email_port", "Porta", Cod::Texto},
        {"Geral", "email_user", "Usuário", Cod::Texto},
        {"Geral", "email_pass", "Senha", Cod::Segredo},
        {"Geral", "email_ssl", "Exige Autenticação", Cod::ZeroUm, "Sim|Não"},
    };
    return l;
}

TFrmParametrosNFE::TFrmParametrosNFE(QSqlDatabase db, int estacao, int loja, std::function<void()> atualizar,
                                     std::function<QString()> escolherCertificado, QWidget* parent)
    : QDialog(parent), editor_(db, estacao), atualizar_(std::move(atualizar)),
      escolherCertificado_(std::move(escolherCertificado))
{
    setObjectName(QStringLiteral("FrmParametrosNFE"));
    setWindowTitle(QStringLiteral("Parâmetros Gerais"));
    editor_.Abrir(loja);
    montar();
    mostrarValores();
}

void TFrmParametrosNFE::montar()
{
    auto* raiz = new QVBoxLayout(this);
    paginas_ = new QTabWidget;
    raiz->addWidget(paginas_);
    std::map<QString, QFormLayout*> formularios;
    for (const Ligacao& l : Ligacoes()) {
        const QString pagina = QString::fromUtf8(l.pagina);
        if (!formularios.count(pagina)) {
            auto* w = new QWidget;
            formularios[pagina] = new QFormLayout(w);
            paginas_->addTab(w, pagina);
        }
        QWidget* campo = nullptr;
        switch (l.codificacao) {
        case Cod::Texto:
        case Cod::Segredo: {
            auto* e = new QLineEdit;
            if (l.codificacao == Cod::Segredo) e->setEchoMode(QLineEdit::Password);
            connect(e, &QLineEdit::textEdited, this, [this] { LerCampos(); });
            campo = e;
            break;
        }
        case Cod::SimNao:
        case Cod::Booleano: {
            auto* c = new QCheckBox;
            connect(c, &QCheckBox::toggled, this, [this] { LerCampos(); });
            campo = c;
            break;
        }
        case Cod::ZeroUm:
        case Cod::Lista: {
            auto* c = new QComboBox;
            c->addItems(QString::fromUtf8(l.itens).split(QLatin1Char('|')));
            connect(c, &QComboBox::currentIndexChanged, this, [this] { LerCampos(); });
            campo = c;
            break;
        }
        }
        campo->setObjectName(QLatin1String(l.coluna));
        campos_[QLatin1String(l.coluna)] = campo;
        if (QLatin1String(l.coluna) == QLatin1String("certificado_numserie")) {
            auto* linha = new QWidget;
            auto* h = new QHBoxLayout(linha);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(campo);
            auto* b = new QPushButton(QStringLiteral("..."));
            b->setObjectName(QStringLiteral("Serie_Certificado"));
            connect(b, &QPushButton::clicked, this, [this, campo] {
                const QString s = escolherCertificado_ ? escolherCertificado_().trimmed() : QString();
                if (s.isEmpty()) return;  // cancelled: the old serial stays
                static_cast<QLineEdit*>(campo)->setText(s);
                LerCampos();
            });
            h->addWidget(b);
            auto* importar = new QPushButton(QStringLiteral("Importar certificado"));
            importar->setObjectName(QStringLiteral("ImportarCertificado"));
            connect(importar, &QPushButton::clicked, this, [this] {
                const QString arq = QFileDialog::getOpenFileName(this, QStringLiteral("Importar certificado"), QString(),
                                                                 QStringLiteral("Certificados PKCS#12 (*.pfx *.p12)"));
                if (arq.isEmpty()) return;
                bool ok = false;
                const QString senha = QInputDialog::getText(this, QStringLiteral("Importar certificado"),
                                                            QStringLiteral("Senha do certificado:"), QLineEdit::Password,
                                                            QString(), &ok);
                if (!ok) return;
                const QString erro = ImportarCertificado(arq, senha);
                if (!erro.isEmpty()) UFuncoesMensagens::Alerta(erro);
            });
            h->addWidget(importar);
            formularios[pagina]->addRow(QString::fromUtf8(l.legenda), linha);
        } else {
            formularios[pagina]->addRow(QString::fromUtf8(l.legenda), campo);
        }
    }
    // The SAT commands: asked first, the button disabled while the device works, restored in any case.
    auto comandoSAT = [this](const QString& legenda, const QString& andamento, const char* nome, auto comando) {
        auto* b = new QPushButton(legenda);
        b->setObjectName(QLatin1String(nome));
        connect(b, &QPushButton::clicked, this, [this, b, legenda, andamento, comando] {
            if (!UFuncoesMensagens::Pergunta(QStringLiteral("Para Efetuar este procedimento o CNPJ da Empresa deve estar "
                                                            "configurado corretamente, deseja continuar?")))
                return;
            const auto c = fiscalconfig::ConfiguracaoAtual();
            if (!c) {
                UFuncoesMensagens::Alerta(QStringLiteral("A configuração fiscal desta estação ainda não foi carregada."));
                return;
            }
            LerCampos();
            b->setEnabled(false);
            b->setText(andamento);
            const QString r = comando(*c);
            b->setEnabled(true);
            b->setText(legenda);
            UFuncoesMensagens::Aviso(r);
        });
        return b;
    };
    if (QFormLayout* sat = formularios.count(QStringLiteral("SAT")) ? formularios[QStringLiteral("SAT")] : nullptr) {
        sat->addRow(comandoSAT(QStringLiteral("Ativar SAT"), QStringLiteral("Ativando..."), "AtivarSAT",
                               [this](const fiscalconfig::ConfiguracaoFiscal& c) {
                                   return fiscalconfig::AtivarSATDaEstacao(
                                       c, editor_.Valor(QStringLiteral("emitente_cnpj")).toString(),
                                       editor_.Valor(QStringLiteral("emitente_uf")).toString());
                               }),
                    comandoSAT(QStringLiteral("Associar"), QStringLiteral("Associando..."), "AssociarSAT",
                               [this](const fiscalconfig::ConfiguracaoFiscal& c) {
                                   return fiscalconfig::AssociarAssinaturaSAT(
                                       c, fiscalconfig::InstalacaoFiscal::Ler().cnpjSoftwareHouse,
                                       editor_.Valor(QStringLiteral("emitente_cnpj")).toString(),
                                       editor_.Valor(QStringLiteral("sat_assinaturasw")).toString());
                               }));
    }
    // The checkout logo, fitted into its box.
    if (QFormLayout* geral = formularios.count(QStringLiteral("Geral")) ? formularios[QStringLiteral("Geral")] : nullptr) {
        auto* logo = new QPushButton(QStringLiteral("Logo"));
        logo->setObjectName(QStringLiteral("imagem"));
        connect(logo, &QPushButton::clicked, this, [this] {
            const QString arq = QFileDialog::getOpenFileName(this, QStringLiteral("Logo"), QString(), QStringLiteral("JPG (*.jpg)"));
            if (arq.isEmpty()) return;
            try {
                editor_.DefinirLogo(fiscalconfig::RedimensionaFoto(arq));
            } catch (const std::exception& e) {
                UFuncoesMensagens::Erro(QString::fromUtf8(e.what()));
            }
        });
        geral->addRow(QStringLiteral("Logo"), logo);
    }
    auto* botoes = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    connect(confirmar, &QPushButton::clicked, this, [this] {
        if (Confirmar()) {
            fechando_ = true;
            accept();
        }
    });
    connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
}

QWidget* TFrmParametrosNFE::Campo(const QString& coluna) const
{
    const auto it = campos_.find(coluna.toLower());
    return it == campos_.end() ? nullptr : it->second;
}

void TFrmParametrosNFE::mostrarValores()
{
    for (const Ligacao& l : Ligacoes()) {
        QWidget* w = campos_.at(QLatin1String(l.coluna));
        const QSignalBlocker b(w);
        const QVariant v = editor_.Valor(QLatin1String(l.coluna));
        switch (l.codificacao) {
        case Cod::Texto:
        case Cod::Segredo: static_cast<QLineEdit*>(w)->setText(v.toString()); break;
        case Cod::SimNao: static_cast<QCheckBox*>(w)->setChecked(v.toString().trimmed().toUpper() == QLatin1String("S")); break;
        case Cod::Booleano: static_cast<QCheckBox*>(w)->setChecked(v.toBool()); break;
        case Cod::ZeroUm: static_cast<QComboBox*>(w)->setCurrentIndex(v.isNull() ? -1 : (v.toInt() == 0 ? 0 : 1)); break;
        case Cod::Lista: {
            auto* c = static_cast<QComboBox*>(w);
            c->setCurrentIndex(c->findText(v.toString().trimmed()));
            break;
        }
        }
    }
}

void TFrmParametrosNFE::LerCampos()
{
    for (const Ligacao& l : Ligacoes()) {
        QWidget* w = campos_.at(QLatin1String(l.coluna));
        const QString coluna = QLatin1String(l.coluna);
        const QVariant antes = editor_.Valor(coluna);
        QVariant v;
        switch (l.codificacao) {
        case Cod::Texto: v = static_cast<QLineEdit*>(w)->text(); break;
        case Cod::Segredo: v = static_cast<QLineEdit*>(w)->text(); break;
        case Cod::SimNao: v = static_cast<QCheckBox*>(w)->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); break;
        case Cod::Booleano: v = static_cast<QCheckBox*>(w)->isChecked(); break;
        case Cod::ZeroUm: v = static_cast<QComboBox*>(w)->currentIndex(); break;
        case Cod::Lista: v = static_cast<QComboBox*>(w)->currentText(); break;
        }
        // A field shown as it was read writes nothing: over a null column an empty text, no choice
        // or an unchecked box is still null.
        bool igual = false;
        if (antes.isNull()) {
            igual = v.toString().isEmpty() || (l.codificacao == Cod::ZeroUm && v.toInt() < 0) ||
                    (l.codificacao == Cod::SimNao && v.toString() == QLatin1String("N")) ||
                    (l.codificacao == Cod::Booleano && !v.toBool());
        } else if (l.codificacao == Cod::ZeroUm) {
            igual = v.toInt() < 0 || (antes.toInt() == 0) == (v.toInt() == 0);
        } else if (l.codificacao == Cod::Booleano) {
            igual = antes.toBool() == v.toBool();
        } else if (l.codificacao == Cod::SimNao) {
            igual = (antes.toString().trimmed().toUpper() == QLatin1String("S")) == (v.toString() == QLatin1String("S"));
        } else {
            igual = antes.toString() == v.toString();
        }
        if (!igual) editor_.Definir(coluna, v);
    }
}

bool TFrmParametrosNFE::Confirmar()
{
    LerCampos();
    const QString recusa = editor_.Confirmar(atualizar_);
    if (!recusa.isEmpty()) {
        UFuncoesMensagens::Alerta(recusa);
        if (QWidget* c = Campo(QStringLiteral("emitente_cnpj"))) c->setFocus();
        return false;
    }
    return true;
}

QString TFrmParametrosNFE::ImportarCertificado(const QString& arquivo, const QString& senha)
{
    LerCampos();
    const fiscalconfig::CertificadoImportado r = fiscalconfig::ImportarCertificado(
        arquivo, senha, editor_.Valor(QStringLiteral("emitente_cnpj")).toString(), QDate::currentDate());
    if (!r.erro.isEmpty()) return r.erro;
    static_cast<QLineEdit*>(Campo(QStringLiteral("certificado_numserie")))->setText(r.numeroSerie);
    static_cast<QLineEdit*>(Campo(QStringLiteral("certificado_senha")))->setText(senha);
    LerCampos();
    return {};
}

void TFrmParametrosNFE::Cancelar()
{
    editor_.Cancelar();
    mostrarValores();
}

bool TFrmParametrosNFE::podeDescartar()
{
    if (!editor_.Alterado()) return true;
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
