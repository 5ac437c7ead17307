#include "shell/atualizador.h"

#include "platform/download.h"
#include "platform/inifile.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "platform/travaarquivo.h"
#include "shell/bancodados.h"
#include "shell/funcoes_ambiente.h"
#include "shell/mensagens.h"
#include "shell/ui/frmatualizador.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTime>

#if __has_include("chave_atualizacao.h")
#include "chave_atualizacao.h"
#endif

namespace atualizacao {

int CompararVersoes(const QString& a, const QString& b, bool* ok)
{
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    bool tudoOk = true;
    int r = 0;
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        bool oa = true, ob = true;
        const qulonglong va = i < pa.size() ? pa.at(i).trimmed().toULongLong(&oa) : 0;
        const qulonglong vb = i < pb.size() ? pb.at(i).trimmed().toULongLong(&ob) : 0;
        if (!oa || !ob) {
            tudoOk = false;
            break;
        }
        if (r == 0 && va != vb)
            r = va < vb ? -1 : 1;
    }
    if (ok)
        *ok = tudoOk;
    return tudoOk ? r : 0;
}

bool DentroDoHorario(const TDiasHorarios& d, const QDateTime& agora)
{
    if (!d.Executar)
        return true;
    const bool dias[7] = {d.p2Segunda, d.p3Terca, d.p4Quarta, d.p5Quinta, d.p6Sexta, d.p7Sabado, d.p1Domingo};
    if (!dias[agora.date().dayOfWeek() - 1])
        return false;
    auto hora = [](const QString& t) {
        QTime h = QTime::fromString(t.trimmed(), QStringLiteral("HH:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(t.trimmed(), QStringLiteral("H:mm"));
        return h;
    };
    const QTime inicio = hora(d.p8HoraInicio), fim = hora(d.p9HoraFim), t = agora.time();
    if (!inicio.isValid() || !fim.isValid())
        return false;
    return t >= inicio && t <= fim;
}

QString RetirarCaracteres(const QString& texto, const QString& caracteres)
{
    QString r;
    r.reserve(texto.size());
    for (QChar ch : texto)
        if (!caracteres.contains(ch))
            r += ch;
    return r;
}

QString EnderecoVersao(const QString& arquivoServidor)
{
    return arquivoServidor.left(arquivoServidor.lastIndexOf(u'/') + 1) + QStringLiteral("Version.txt");
}

QByteArray ChavePublicaEmbutida()
{
#ifdef QVR_CHAVE_ATUALIZACAO_PEM
    return QByteArray(QVR_CHAVE_ATUALIZACAO_PEM);
#else
    return {};
#endif
}

Ambiente Ambiente::padrao()
{
    Ambiente a;
    a.programa = QCoreApplication::applicationFilePath();
    a.chavePublica = ChavePublicaEmbutida();
    a.renomear = [](const QString& de, const QString& para) { return QFile::rename(de, para); };
    a.podeGravar = [](const QString& pasta) { return QFileInfo(pasta).isWritable(); };
    a.versaoDoPrograma = [](const QString& programa) {
        QProcess p;
        p.start(programa, {QStringLiteral("--versao")});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            p.kill();
            p.waitForFinished(1000);
            return QString();
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    return a;
}

namespace {

class ProgressoNulo : public Progresso {};
ProgressoNulo gProgressoNulo;

const QString kMantido = QStringLiteral(" O programa instalado foi mantido.");

}  // namespace

Verificacao::Verificacao(Configuracao c, Ambiente a, Progresso* p) : c_(std::move(c)), a_(std::move(a)), p_(p ? p : &gProgressoNulo)
{
    const Ambiente pad = Ambiente::padrao();
    if (a_.programa.isEmpty())
        a_.programa = pad.programa;
    if (!a_.renomear)
        a_.renomear = pad.renomear;
    if (!a_.podeGravar)
        a_.podeGravar = pad.podeGravar;
    if (!a_.versaoDoPrograma)
        a_.versaoDoPrograma = pad.versaoDoPrograma;
    platform::OpcoesDownload o;
    o.arquivoCA = c_.arquivoCA;
    if (c_.proxy.Ativo) {
        o.proxyServidor = c_.proxy.ServidorProxy;
        o.proxyPorta = c_.proxy.PortaProxy;
        o.proxyUsuario = c_.proxy.UsuarioProxy;
        o.proxySenha = c_.proxy.SenhaProxy;
    }
    cliente_ = std::make_unique<platform::ClienteDownload>(o);
    cliente_->aoIniciar([this](qint64 total) {
        tamanho_ = total;
        p_->inicioTransferencia(total);
    });
    cliente_->aoReceber([this](qint64 n) { p_->recebidos(n); });
}

Verificacao::~Verificacao() = default;

QString Verificacao::arquivo() const { return QFileInfo(a_.programa).fileName(); }

QString Verificacao::diretorio() const { return QFileInfo(a_.programa).absolutePath() + u'/'; }

void Verificacao::abandonar()
{
    abandonada_ = true;
    cliente_->abortar();
}

Resultado Verificacao::semAtualizacao(const QString& aviso)
{
    aviso_ = aviso;
    return Resultado::SemAtualizacao;
}

Resultado Verificacao::executar()
{
    const QString dir = diretorio();
    const QString temp = dir + QStringLiteral("temp.exe");
    // a forced check of a station with no address says which setting to fill, not that an empty
    // address is no https one
    if (c_.arquivoServidor.trimmed().isEmpty())
        return semAtualizacao(QStringLiteral("Erro: O endereço de atualização do programa não está configurado "
                                             "(Atualizador/URLArquivoServidor)."));
    const QString recusa = platform::ClienteDownload::recusaEndereco(c_.arquivoServidor);
    if (!recusa.isEmpty())
        return semAtualizacao(QStringLiteral("Erro: ") + recusa);
    // A package install: the folder is the package manager's, and so are its updates.
    if (!a_.podeGravar(QFileInfo(a_.programa).absolutePath()))
        return semAtualizacao(QStringLiteral("O programa está instalado em uma pasta sem permissão de gravação (")
                              + QFileInfo(a_.programa).absolutePath()
                              + QStringLiteral("); ele é atualizado pelo gerenciador de pacotes do sistema."));
    // One check of the folder at a time, from its download to the swap: another program of the same
    // folder (opened twice, or run by two users' sessions) would write the download's file between
    // this one's check of the signature and its installing it. The folder itself is locked: a lock
    // file left by another user's program that died could be neither opened nor removed here.
    TravaPasta trava(QFileInfo(a_.programa).absolutePath());
    if (!trava.Tomar())
        return semAtualizacao(QStringLiteral("Outro programa desta pasta está instalando uma atualização agora; a versão "
                                             "nova vale para este também no próximo início.")
                              + kMantido);

    platform::RespostaDownload r = cliente_->head(c_.arquivoServidor);
    p_->fimTransferencia();
    if (abandonada_)
        return Resultado::Abandonada;
    if (!r.ok)
        return semAtualizacao(QStringLiteral("Erro: ") + r.erro);
    p_->servidorRespondeu();

    QByteArray textoVersao;
    r = cliente_->get(EnderecoVersao(c_.arquivoServidor), &textoVersao);
    p_->fimTransferencia();
    if (abandonada_)
        return Resultado::Abandonada;
    const QString falhaDownload = QStringLiteral("Não foi possível fazer o download da Atualização! \rErro: ");
    if (!r.ok)
        return semAtualizacao(falhaDownload + r.erro);
    const QString versaoServidor = QString::fromUtf8(textoVersao).trimmed();
    bool ok = false;
    const int cmp = CompararVersoes(c_.versaoSistema, versaoServidor, &ok);
    if (!ok || versaoServidor.isEmpty())
        return semAtualizacao(falhaDownload + QStringLiteral("versão inválida: \"") + versaoServidor
                              + QStringLiteral("\" (instalada: \"") + c_.versaoSistema + QStringLiteral("\")"));
    if (cmp >= 0) {
        if (a_.esperaSemAtualizacaoMs > 0)
            QThread::msleep(static_cast<unsigned long>(a_.esperaSemAtualizacaoMs));
        jaAtualizado_ = true;
        return Resultado::SemAtualizacao;
    }
    if (a_.chavePublica.isEmpty())
        return semAtualizacao(QStringLiteral("Há uma versão nova (") + versaoServidor
                              + QStringLiteral("), mas este programa foi gerado sem a chave de verificação das "
                                               "atualizações e não pode se atualizar sozinho.")
                              + kMantido);

    QFile arquivo(temp);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return semAtualizacao(falhaDownload + QStringLiteral("não foi possível criar ") + temp);
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    r = cliente_->get(c_.arquivoServidor, &arquivo);
    p_->fimTransferencia();
    arquivo.close();
    if (abandonada_)
        return Resultado::Abandonada;
    if (!r.ok)
        return Resultado::SemAtualizacao;
    if (r.tamanhoAnunciado >= 0 && QFileInfo(temp).size() != r.tamanhoAnunciado)
        return Resultado::SemAtualizacao;

    QByteArray assinatura;
    r = cliente_->get(c_.arquivoServidor + QStringLiteral(".sig"), &assinatura);
    if (abandonada_)
        return Resultado::Abandonada;
    if (!r.ok) {
        QFile::remove(temp);
        return semAtualizacao(QStringLiteral("A assinatura da atualização não foi encontrada no servidor (") + r.erro
                              + QStringLiteral(").") + kMantido);
    }
    QString erro;
    if (!platform::VerificarAssinaturaArquivo(temp, assinatura, a_.chavePublica, &erro)) {
        QFile::remove(temp);
        return semAtualizacao(QStringLiteral("A atualização recebida não tem uma assinatura válida: ") + erro + kMantido);
    }
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    const QString versaoBaixada = a_.versaoDoPrograma(temp);
    if (CompararVersoes(versaoBaixada, versaoServidor, &ok) != 0 || !ok || versaoBaixada.isEmpty()) {
        QFile::remove(temp);
        return semAtualizacao(QStringLiteral("O programa recebido informa a versão \"") + versaoBaixada
                              + QStringLiteral("\", mas o servidor anuncia a versão \"") + versaoServidor
                              + QStringLiteral("\".") + kMantido);
    }
    if (abandonada_)
        return Resultado::Abandonada;
    return trocarPrograma(temp);
}

Resultado Verificacao::trocarPrograma(const QString& temp)
{
    const QString programa = diretorio() + arquivo();
    const QString backup = diretorio() + QStringLiteral("BKP_") + arquivo();
    const QString falha = QStringLiteral("Não foi possível instalar a atualização: ");
    if (QFile::exists(backup) && !QFile::remove(backup))
        return semAtualizacao(falha + QStringLiteral("a cópia anterior ") + backup + QStringLiteral(" não pôde ser apagada.") + kMantido);
    if (!a_.renomear(programa, backup))
        return semAtualizacao(falha + programa + QStringLiteral(" não pôde ser renomeado.") + kMantido);
    if (!a_.renomear(temp, programa)) {
        // Put the running program back where it was.
        if (!a_.renomear(backup, programa))
            return semAtualizacao(falha + QStringLiteral("o programa anterior ficou em ") + backup
                                  + QStringLiteral("; renomeie-o para ") + programa + u'.');
        return semAtualizacao(falha + temp + QStringLiteral(" não pôde ser renomeado.") + kMantido);
    }
    return Resultado::Atualizada;
}

void GravaIni(const QString& pasta, const QString& texto)
{
    TIniFile ini(QDir(pasta).filePath(QStringLiteral("atualizacoes.ini")));
    ini.WriteString(QStringLiteral("Atualizacoes"), QStringLiteral("Data"), texto);
}

}  // namespace atualizacao

using atualizacao::Resultado;

TAtualizador::TAtualizador()
{
    // the new program gets the password this one was given with -pw, as a restart does: it is not
    // among the arguments any more
    iniciar = [](const QString& p, const QStringList& args) {
        QProcess novo;
        novo.setProgram(p);
        novo.setArguments(args);
        novo.setProcessEnvironment(TBancoDados::AmbienteDoReinicio());
        return novo.startDetached();
    };
    encerrar = [] {
        QCoreApplication::exit(0);
        return true;
    };
    mostrarJanela = &TFrmAtualizador::Mostrar;
}

TAtualizador TAtualizador::DaJanelaPrincipal()
{
    const QString g = QStringLiteral("Atualizador");
    auto ler = [&g](const char* chave) { return platform::Settings::value(g, QString::fromLatin1(chave)).toString().trimmed(); };
    TAtualizador a;
    a.Ativo = true;
    a.DiasHorarios.Executar = true;
    a.DiasHorarios.p6Sexta = false;
    a.URLArquivoServidor = ler("URLArquivoServidor");
    a.ArquivoCA = ler("ArquivoCA");
    a.Proxy.ServidorProxy = ler("ProxyServidor");
    a.Proxy.Ativo = !a.Proxy.ServidorProxy.isEmpty();
    a.Proxy.PortaProxy = ler("ProxyPorta").toInt();
    a.Proxy.UsuarioProxy = ler("ProxyUsuario");
    try {
        a.Proxy.SenhaProxy = platform::Segredos::revelar(ler("ProxySenha"));
    } catch (const std::exception&) {
        a.Proxy.SenhaProxy.clear();   // no key on this station: the proxy is tried without a password
    }
    a.argumentos = QCoreApplication::arguments().mid(1);
    return a;
}

QString TAtualizador::GetBuildInfo() { return funcoes::GetBuildInfo(); }

QString TAtualizador::programaEmUso() const
{
    return programa.isEmpty() ? QCoreApplication::applicationFilePath() : programa;
}

QString TAtualizador::pastaPrograma() const { return QFileInfo(programaEmUso()).absolutePath() + u'/'; }

QString TAtualizador::arquivoIni() const { return QDir(platform::dataDir()).filePath(QStringLiteral("atualizacoes.ini")); }

void TAtualizador::GravaIni(const QString& texto) const { atualizacao::GravaIni(platform::dataDir(), texto); }

bool TAtualizador::Execute(bool forcaAtualizacao)
{
    if (!forcaAtualizacao) {
        const QDateTime agora = relogio();
        criarIniSeFaltar(agora);
        if (!Ativo)
            return false;
        if (URLArquivoServidor.trimmed().isEmpty()) {
            UFuncoesMensagens::Alerta(QStringLiteral("URL do arquivo não informada nas propriedades do Componente"));
            return false;
        }
        if (!atualizacao::DentroDoHorario(DiasHorarios, agora))
            return false;
    }
    VerificaAtualizacao(forcaAtualizacao);
    return true;
}

void TAtualizador::criarIniSeFaltar(const QDateTime& agora) const
{
    if (!QFile::exists(arquivoIni())) GravaIni(agora.date().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

bool TAtualizador::ExecutarNaPartida()
{
    if (URLArquivoServidor.trimmed().isEmpty()) {
        criarIniSeFaltar(relogio());
        return false;
    }
    return Execute(false);
}

Resultado TAtualizador::VerificaAtualizacao(bool forcaAtualizacao)
{
    atualizacao::Configuracao c;
    c.arquivoServidor = URLArquivoServidor.trimmed();
    c.versaoSistema = VersaoSistema.isEmpty() ? GetBuildInfo() : VersaoSistema;
    c.forcaAtualizacao = forcaAtualizacao;
    c.proxy = Proxy;
    c.arquivoCA = ArquivoCA;
    bool jaAtualizado = false;
    const Resultado r = mostrarJanela ? mostrarJanela(c, &jaAtualizado) : Resultado::SemAtualizacao;
    switch (r) {
    case Resultado::Atualizada:
        GravaIni(relogio().date().toString(QStringLiteral("dd/MM/yyyy")));
        // this program ends first, as its exit asks; the new one starts only once it did
        if ((!encerrar || encerrar()) && iniciar)
            iniciar(programaEmUso(), argumentos);
        break;
    case Resultado::SemAtualizacao:
        // Only when the versions were compared: after an error the user was already told why.
        if (forcaAtualizacao && jaAtualizado)
            UFuncoesMensagens::Aviso(QStringLiteral("Você já possui uma versão mais recente do sistema!"));
        break;
    case Resultado::Abandonada:
        break;
    }
    return r;
}
