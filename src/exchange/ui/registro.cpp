#include "exchange/ui/registro.h"

#include "exchange/ui/frm_backup.h"
#include "exchange/ui/frm_balanco_semestral.h"
#include "exchange/ui/frm_balancas.h"
#include "exchange/ui/frm_exporta_dados.h"
#include "exchange/ui/frm_importacao_exportacao.h"
#include "exchange/ui/frm_plano_fundo.h"
#include "exchange/ui/frm_relatorios_excel.h"
#include "exchange/ui/frm_sms.h"
#include "exchange/sintegra/geracao/geracao_sintegra.h"
#include "exchange/ui/frm_sintegra.h"
#include "exchange/ui/frm_transfere_produtos.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/exception.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/bancodados.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/parametros/dmgerais.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>

namespace exchange_ui {

namespace {

QString parametro(const char* coluna)
{
    shell::TDMGerais* dm = shell::DMGerais();
    return dm && !dm->ParametrosNFE().Vazio() ? dm->ParametrosNFE().Texto(QString::fromLatin1(coluna)) : QString();
}

int loja()
{
    shell::TDMGerais* dm = shell::DMGerais();
    const int l = dm && !dm->ParametrosNFE().Vazio() ? dm->ParametrosNFE().Inteiro(QStringLiteral("loja")) : 0;
    return l > 0 ? l : 1;
}

exchange::ConexaoPg conexaoDe(QSqlDatabase db)
{
    return {db.hostName(), db.port() > 0 ? db.port() : 5432, db.userName(), db.password(), db.databaseName()};
}

exchange::OpcoesBackup opcoesBackup(QSqlDatabase db)
{
    exchange::OpcoesBackup o;
    o.conexao = conexaoDe(db);
    o.pastaDados = platform::dataDir();
    o.caminhoPostgres = parametro("caminho_postgres");
    o.versaoServidor = exchange::VersaoServidor(db);
    return o;
}

exchange::TFrmEfetuarBackup* novoBackup(QSqlDatabase db, QWidget* pai)
{
    const exchange::OpcoesBackup o = opcoesBackup(db);
    auto* f = new exchange::TFrmEfetuarBackup(
        o,
        exchange::DestinosIniciais(o.pastaDados, parametro("backup_caminho"), parametro("backup_caminho2"), parametro("backup_caminho3")),
        exchange::ComandoDesligar::Ler(), pai);
    // the upload runs only for a station with its FTP account; the server is an installation setting
    const QString usuario = parametro("backup_usuario").trimmed();
    QString senha;
    try {
        senha = platform::Segredos::revelar(parametro("backup_senha")).trimmed();
    } catch (const std::exception& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
    }
    if (usuario.size() > 3 && senha.size() > 3) {
        platform::OpcoesFtp ftp;
        ftp.host = platform::Settings::value(QStringLiteral("Backup"), QStringLiteral("ServidorFTP")).toString();
        ftp.porta = platform::Settings::value(QStringLiteral("Backup"), QStringLiteral("PortaFTP"), 21).toInt();
        ftp.exigirTls = platform::Settings::value(QStringLiteral("Backup"), QStringLiteral("ExigirTLS"), false).toBool();
        ftp.arquivoCA = platform::Settings::value(QStringLiteral("Backup"), QStringLiteral("ArquivoCA")).toString();
        ftp.usuario = usuario;
        ftp.senha = senha;
        f->enviarFtp = [ftp](const QString& arquivo, const QString& nome) { return platform::EnviarFtp(ftp, arquivo, nome); };
    }
    return f;
}

// The shutdown command starts once the program has closed, and is never forced on anything: a
// window that refused its close keeps the program, and the computer, on.
void desligarAoSair(const exchange::ComandoDesligar& c, const std::function<bool()>& fecharPrograma)
{
    if (fecharPrograma && fecharPrograma())
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [c] { QProcess::startDetached(c.programa, c.argumentos); });
}

UFuncoesProdutos::Sessao sessao(int estacao, const std::function<int()>& turno)
{
    platform::ControleAcesso* uc = shell::vUserControl();
    UFuncoesProdutos::Sessao s;
    s.usuario = UFuncoesProdutos::Sessao::TextoUsuario(uc ? uc->Atual().login : QString(), QString::number(estacao),
                                                       QString::number(turno ? turno() : 1));
    s.idUsuario = uc ? uc->IdUsuario() : 0;
    s.formulario = QStringLiteral("Transferencia de Produtos");
    return s;
}

exchange::TFrmExportaDados* novaExportacao(QSqlDatabase db, int estacao, const QString& servidor, QWidget* pai)
{
    ferramentas::ConfiguracaoCentral c;
    try {
        c = ferramentas::LerConfiguracaoCentral(db, estacao, loja());
    } catch (const std::exception&) {
        // a station without its row still opens the window; the connection then fails by name
    }
    if (!servidor.trimmed().isEmpty()) c.host = servidor.trimmed();
    if (c.host.isEmpty()) c.host = platform::Settings::value(QStringLiteral("Central"), QStringLiteral("ServidorPadrao")).toString();
    auto* f = new exchange::TFrmExportaDados(db, c, parametro("emitente_cnpj"), exchange::ComandoDesligar::Ler(), pai);
    f->lerCnpj = [db, estacao] { return exchange::CnpjEmitente(db, estacao); };
    return f;
}

}  // namespace

void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno, HostJanela host)
{
    shell::RegistroFormularios& r = shell::Formularios();
    r.Registrar(QStringLiteral("TFrmEfetuarBackup"), [conexao, host] {
        auto* f = novoBackup(conexao(), nullptr);
        // the backup just made is the one the exit would offer
        f->aoDesligar = [host](const exchange::ComandoDesligar& c) { desligarAoSair(c, host.fecharSemPerguntar); };
        return shell::Aberta{f, true};
    });
    r.Registrar(QStringLiteral("TFrmRestauraBkp"), [conexao, host] {
        QSqlDatabase db = conexao();
        exchange::OpcoesRestauracao o;
        o.conexao = conexaoDe(db);
        o.pastaDados = platform::dataDir();
        o.caminhoPostgres = parametro("caminho_postgres");
        o.versaoServidor = exchange::VersaoServidor(db);
        auto* f = new exchange::TFrmRestauraBkp(db, o);
        f->fecharPrograma = host.fecharSemPerguntar;
        if (const auto senha = TBancoDados::SenhaRecolhida())
            f->ambienteReinicio.append({QString::fromLatin1(TBancoDados::kVariavelSenhaReinicio), *senha});
        return shell::Aberta{f, true};
    });
    r.Registrar(QStringLiteral("TFrmBackup"), [conexao, estacao, host] {
        auto* f = new exchange::TFrmBackup(conexao(), estacao);
        f->carregarPlanoFundo = host.carregarPlanoFundo;
        return shell::Aberta{f, true};
    });
    r.Registrar(QStringLiteral("TFrmExportaDados"), [conexao, estacao, host] {
        auto* f = novaExportacao(conexao(), estacao, parametro("exportadados_servidor"), nullptr);
        // the day's export done, the program leaves by the exit's own path: its backup included
        f->aoDesligar = [host](const exchange::ComandoDesligar& c) { desligarAoSair(c, host.fechar); };
        return shell::Aberta{f, true};
    });
    r.Registrar(QStringLiteral("TFrmTransfereProdutos"), [conexao, estacao, turno] {
        auto* f = new exchange::TFrmTransfereProdutos(conexao(), sessao(estacao, turno), parametro("emitente_cnpj"));
        f->estacao = estacao;
        f->lerCnpj = [conexao, estacao] { return exchange::CnpjEmitente(conexao(), estacao); };
        f->empresa = parametro("emitente_nomefantasia");
        return shell::Aberta{f, true};
    });
    r.Registrar(QStringLiteral("TFrmExportaProdutosFilizolaSmartEditor"),
                [conexao] { return shell::Aberta{new exchange::TFrmExportaProdutosFilizolaSmartEditor(conexao()), true}; });
    r.Registrar(QStringLiteral("TFrmExportaToledo"), [conexao] { return shell::Aberta{new exchange::TFrmExportaToledo(conexao()), true}; });
    r.Registrar(QStringLiteral("TFrmExposrtarListaProdutosBalanca"),
                [conexao] { return shell::Aberta{new exchange::TFrmExposrtarListaProdutosBalanca(conexao()), true}; });
    r.Registrar(QStringLiteral("TFrmImportacaoExportacao"), [conexao, estacao, turno] {
        UFuncoesProdutos::Sessao s = sessao(estacao, turno);
        s.formulario = QStringLiteral("Importação e Exportação de Arquivos");
        auto* f = new exchange::TFrmImportacaoExportacao(conexao(), s);
        f->empresa = [] { return std::make_pair(parametro("emitente_cnpj"), parametro("emitente_razaosocial")); };
        return shell::Aberta{f, true};
    });
    r.Registrar(QStringLiteral("TFrmBalancoSemestral"), [conexao] { return shell::Aberta{new exchange::TFrmBalancoSemestral(conexao()), true}; });
    r.Registrar(QStringLiteral("TFrmRelatoriosExcel"), [conexao] { return shell::Aberta{new exchange::TFrmRelatoriosExcel(conexao()), true}; });
    r.Registrar(QStringLiteral("TFrmSintegra"), [conexao, estacao] {
        QSqlDatabase db = conexao();
        return shell::Aberta{new exchange::TFrmSintegra(db, [db, estacao] { return exchange::LerEmitenteSintegra(db, estacao); }),
                             true};
    });
    r.Registrar(QStringLiteral("TFrmSMS"), [conexao, estacao] {
        QSqlDatabase db = conexao();
        return shell::Aberta{new exchange::TFrmSMS(db, [db, estacao] { return exchange::LerContaSMS(db, estacao); }), true};
    });
}

bool EfetuarBackupAoFechar(QSqlDatabase db)
{
    std::unique_ptr<exchange::TFrmEfetuarBackup> f(novoBackup(db, nullptr));
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->aoDesligar = [](const exchange::ComandoDesligar& c) {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [c] { QProcess::startDetached(c.programa, c.argumentos); });
    };
    f->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool ok = f->IniciarClick();
    f->close();
    return ok;
}

bool ExportarDadosDiario(QSqlDatabase db, int estacao, const QString& servidor, QWidget* pai)
{
    QPointer<exchange::TFrmExportaDados> f = novaExportacao(db, estacao, servidor, nullptr);
    if (auto* area = pai ? pai->findChild<QMdiArea*>() : nullptr) area->addSubWindow(f)->show();
    else f->show();
    const bool ok = f->Button1Click();
    if (ok && f) f->close();
    return ok;
}

void MostrarResultadoRestauracao()
{
    const exchange::AvisoRestauracao a = exchange::TomarResultadoRestauracao(platform::dataDir());
    if (!a.existe) return;
    if (a.ok) funcoes::Aviso(a.mensagem);
    else funcoes::Erro(QStringLiteral("A restauração do backup não foi concluída.") + u'\r' + a.mensagem);
}

}  // namespace exchange_ui
