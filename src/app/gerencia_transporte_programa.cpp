#include "app/gerencia_transporte_programa.h"

#include "fiscal/transport/cte/component/vira_cte.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "invoicing/config/estacao/configurador.h"
#include "invoicing/transport/certificado_transporte.h"
#include "invoicing/transport/impressao_gerencia.h"
#include "invoicing/transport/gerencia_cte.h"
#include "invoicing/transport/gerencia_mdfe.h"
#include "invoicing/transport/ui/entrada_na_gerencia.h"
#include "invoicing/transport/ui/frm_altera_num_transporte.h"
#include "invoicing/transport/ui/frm_emitir_cte.h"
#include "invoicing/transport/ui/frm_emitir_mdfe.h"
#include "invoicing/transport/ui/frm_gerenciar_transporte.h"
#include "invoicing/transport/ui/frm_manifestacao_cte.h"
#include "invoicing/transport/ui/frm_status_transporte.h"
#include "platform/acesso/controle_acesso.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/parametros/dmgerais.h"

#include <QAtomicInt>
#include <QPointer>
#include <QSqlError>

#include <memory>

namespace programa {

namespace {

using transportdesk::GerenciaTransporte;

// What a worker's desk holds, freed on the worker's thread with its connections.
struct GerenciaDoTrabalhadorTransporte {
    QString nomeConexao, nomeDiario;
    std::unique_ptr<RIDOzCTe> cte;
    std::unique_ptr<RIDOzMDFe> mdfe;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<GerenciaTransporte> gerencia;
    ~GerenciaDoTrabalhadorTransporte()
    {
        gerencia.reset();
        diario.reset();
        cte.reset();
        mdfe.reset();
        for (const QString& n : {nomeConexao, nomeDiario}) {
            QSqlDatabase::database(n, false).close();
            QSqlDatabase::removeDatabase(n);
        }
    }
};

nfedesk::Trabalhador<GerenciaTransporte>::Fabrica fabricaTransporte(transportdesk::Documento doc, const QString& principal,
                                                                 const QString& sufixo, int estacao, const QString& usuario)
{
    return [=]() -> std::shared_ptr<GerenciaTransporte> {
        auto h = std::make_shared<GerenciaDoTrabalhadorTransporte>();
        h->nomeConexao = QStringLiteral("gerencia_transporte_") + sufixo;
        h->nomeDiario = QStringLiteral("gerencia_transporte_diario_") + sufixo;
        QSqlDatabase db = QSqlDatabase::cloneDatabase(principal, h->nomeConexao);
        QSqlDatabase diario = QSqlDatabase::cloneDatabase(principal, h->nomeDiario);
        if (!db.open() || !diario.open())
            throw std::runtime_error(QStringLiteral("Não foi possível conectar ao banco de dados: %1")
                                         .arg(db.isOpen() ? diario.lastError().text() : db.lastError().text())
                                         .toStdString());
        const auto emitente = transportdesk::LerEmitente(db, estacao);
        if (!emitente)
            throw std::runtime_error(QStringLiteral("Esta estação (%1) não tem parâmetros fiscais: configure-a em Parâmetros Gerais.")
                                         .arg(estacao)
                                         .toStdString());
        h->diario = std::make_unique<nfedesk::DiarioOperacoes>(diario, estacao, usuario);
        if (doc == transportdesk::Documento::CTe) {
            h->cte = std::make_unique<RIDOzCTe>();
            fiscalconfig::ConfigurarCTe(*h->cte);
            h->gerencia = std::make_unique<transportdesk::GerenciaCTe>(db, *h->diario, *h->cte, *emitente);
        } else {
            h->mdfe = std::make_unique<RIDOzMDFe>();
            fiscalconfig::ConfigurarMDFe(*h->mdfe);
            h->gerencia = std::make_unique<transportdesk::GerenciaMDFe>(db, *h->diario, *h->mdfe, *emitente);
        }
        // the station's account, read anew for each message
        h->gerencia->contaEmail = [](TDFeMailSmtp& mail) { fiscalconfig::ConfigurarMail(mail); };
        return std::shared_ptr<GerenciaTransporte>(h, h->gerencia.get());
    };
}

// A worker of its own for each window opened, freed with it.
std::shared_ptr<nfedesk::Trabalhador<GerenciaTransporte>> trabalhadorTransporte(const transportdesk::Descritor& d, QSqlDatabase db,
                                                                             int estacao)
{
    static QAtomicInt aberturas;
    const platform::ControleAcesso* uc = shell::vUserControl();
    const QString usuario = uc ? uc->Atual().login : QString();
    return std::make_shared<nfedesk::Trabalhador<GerenciaTransporte>>(
        fabricaTransporte(d.documento, db.connectionName(), QString::number(aberturas.fetchAndAddRelaxed(1)), estacao, usuario),
        QStringLiteral("gerencia_transporte_trabalhador"));
}

void registrarGerenciar(const QString& classe, const transportdesk::Descritor& d, std::function<QSqlDatabase()> conexao,
                        int estacao, TImpressaoDACTe* dacte, TImpressaoDAMDFe* damdfe)
{
    shell::Formularios().Registrar(classe, [&d, conexao, estacao, dacte, damdfe] {
        QSqlDatabase db = conexao();
        auto trabalhador = trabalhadorTransporte(d, db, estacao);
        auto* janela = new transportdesk::TFrmGerenciarTransporte(d, db, *trabalhador);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        // "Emitir" and a double-click open the entry desk on the same worker; it lists again when it changes
        if (d.documento == transportdesk::Documento::CTe) {
            janela->abrirEmissao = [janela, db, trabalhador](std::optional<int> numero) {
                transportdesk::AbrirEntradaDaGerencia<transportdesk::TFrmEmitirCTe>(
                    janela, [&] { return new transportdesk::TFrmEmitirCTe(db, *trabalhador); }, numero);
            };
            janela->alterarEmissao = [janela, db, trabalhador](int numero) {
                transportdesk::AlterarEntradaDaGerencia<transportdesk::TFrmEmitirCTe>(
                    janela, [&] { return new transportdesk::TFrmEmitirCTe(db, *trabalhador); }, numero);
            };
        }
        else {
            const auto criarMDFe = [db, trabalhador, estacao] {
                const auto emitente = transportdesk::LerEmitente(db, estacao);
                const bool transportadora = !emitente || emitente->mdfeTransportadora == 0;
                return new transportdesk::TFrmEmitirMDFe(db, *trabalhador, transportadora);
            };
            janela->abrirEmissao = [janela, criarMDFe](std::optional<int> numero) {
                transportdesk::AbrirEntradaDaGerencia<transportdesk::TFrmEmitirMDFe>(janela, criarMDFe, numero);
            };
            janela->alterarEmissao = [janela, criarMDFe](int numero) {
                transportdesk::AlterarEntradaDaGerencia<transportdesk::TFrmEmitirMDFe>(janela, criarMDFe, numero);
            };
        }
        if (d.documento == transportdesk::Documento::CTe && dacte)
            janela->imprimir = [db, dacte](int n, bool previa) { return transportdesk::ImprimirCTe(db, n, *dacte, previa); };
        if (d.documento == transportdesk::Documento::MDFe && damdfe)
            janela->imprimir = [db, damdfe](int n, bool previa) { return transportdesk::ImprimirMDFe(db, n, *damdfe, previa); };
        if (shell::TDMGerais* dm = shell::DMGerais(); dm && !dm->ParametrosNFE().Vazio()) {
            const auto& p = dm->ParametrosNFE();
            janela->parametrosEmail.assunto = p.Texto(QStringLiteral("email_assunto"));
            janela->parametrosEmail.mensagem = p.Texto(QStringLiteral("email_mensagem"));
            janela->parametrosEmail.alterarAssunto = p.Texto(QStringLiteral("email_permitealterar_assunto")).trimmed() == QLatin1String("S");
            janela->parametrosEmail.alterarMensagem = p.Texto(QStringLiteral("email_permitealterar_mensagem")).trimmed() == QLatin1String("S");
        }
        QObject::connect(janela, &QObject::destroyed, [trabalhador] {});
        janela->Listar();
        return shell::Aberta{janela, true};
    });
}

void registrarStatus(const QString& classe, const transportdesk::Descritor& d, std::function<QSqlDatabase()> conexao, int estacao,
                     std::function<QString()> escolherCertificado)
{
    shell::Formularios().Registrar(classe, [&d, conexao, estacao, escolherCertificado] {
        QSqlDatabase db = conexao();
        auto trabalhador = trabalhadorTransporte(d, db, estacao);
        auto* janela = new transportdesk::TFrmStatusTransporte(d, *trabalhador);
        if (d.documento == transportdesk::Documento::CTe)
            // a station without a certificate serial picks one, stored by a user who may change the parameters
            janela->certificado = [db, estacao, escolherCertificado] {
                return transportdesk::CertificadoDoStatusCTe(
                    db, estacao, std::nullopt, escolherCertificado,
                    [](QString& mensagem) {
                        const platform::ControleAcesso* uc = shell::vUserControl();
                        return !uc || uc->VerificaPermissaoUsuario(transportdesk::kDireitoParametros, &mensagem);
                    },
                    [](const QString& texto) {
                        if (platform::ControleAcesso* uc = shell::vUserControl()) uc->Log(texto, 1);
                    });
            };
        janela->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(janela, &QObject::destroyed, [trabalhador] {});
        return shell::Aberta{janela, true};
    });
}

void registrarNumeracao(const QString& classe, const transportdesk::Descritor& d, std::function<QSqlDatabase()> conexao)
{
    shell::Formularios().Registrar(classe, [&d, conexao, classe] {
        auto direito = [classe](QString& mensagem) {
            const platform::ControleAcesso* uc = shell::vUserControl();
            return !uc || uc->VerificaPermissaoUsuario(classe, &mensagem);
        };
        auto registrar = [](const QString& texto) {
            if (platform::ControleAcesso* uc = shell::vUserControl()) uc->Log(texto, 1);
        };
        auto* janela = new transportdesk::TFrmAlteraNumTransporte(d, conexao(), direito, registrar);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        return shell::Aberta{janela, true};
    });
}

}  // namespace

void RegistrarGerenciasTransporte(std::function<QSqlDatabase()> conexao, int estacao, TImpressaoDACTe* dacte, TImpressaoDAMDFe* damdfe,
                              std::function<QString()> escolherCertificado)
{
    registrarGerenciar(QStringLiteral("TFrmGerenciarCte"), transportdesk::DescritorCTe(), conexao, estacao, dacte, damdfe);
    registrarGerenciar(QStringLiteral("TFrmGerenciarMDFe"), transportdesk::DescritorMDFe(), conexao, estacao, dacte, damdfe);
    registrarStatus(QStringLiteral("TFrmStatusCTe"), transportdesk::DescritorCTe(), conexao, estacao, escolherCertificado);
    registrarStatus(QStringLiteral("TFrmStatusMDFe"), transportdesk::DescritorMDFe(), conexao, estacao, {});
    shell::Formularios().Registrar(QStringLiteral("TFrmManifestodestinatarioCte"), [conexao, estacao] {
        QSqlDatabase db = conexao();
        auto trabalhador = trabalhadorTransporte(transportdesk::DescritorCTe(), db, estacao);
        auto* janela = new transportdesk::TFrmManifestacaoCTe(db, *trabalhador);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(janela, &QObject::destroyed, [trabalhador] {});
        janela->Listar();
        return shell::Aberta{janela, true};
    });
    registrarNumeracao(QStringLiteral("TFrmAlteraNumCte"), transportdesk::DescritorCTe(), conexao);
    registrarNumeracao(QStringLiteral("TFrmAlteraNumMdfe"), transportdesk::DescritorMDFe(), conexao);
}

}  // namespace programa
