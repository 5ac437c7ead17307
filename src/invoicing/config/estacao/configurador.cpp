#include "invoicing/config/estacao/configurador.h"
#include "invoicing/config/estacao/status_operacional_sat.h"

#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/config/aplicar.h"
#include "fiscal/print/vinculo/configuracao.h"
#include "fiscal/print/vinculo/impressaodanfe.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/parametros/dmgerais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSqlQuery>
#include <QThread>

namespace fiscalconfig {

namespace {

std::mutex g_mutexConfiguracao;
std::shared_ptr<const ConfiguracaoFiscal> g_configuracao;

std::optional<TLinhaParametros> linhaDoConjunto(shell::TDMGerais& dm, const char* nome)
{
    shell::ConjuntoParametros* c = dm.Procurar(QLatin1String(nome));
    if (!c || !c->Aberto() || c->Vazio()) return std::nullopt;
    return TLinhaParametros(c->Registro());
}

bool naThreadPrincipal()
{
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs `f` on the main thread (now when already there).
void naPrincipal(std::function<void()> f)
{
    if (naThreadPrincipal()) f();
    else QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
}

// The picture of a file as a bitmap file: JPEG, PNG, then whatever the file is; false when none reads.
bool converterParaBitmap(const QString& origem, const QString& destino)
{
    QFile::remove(destino);
    for (const char* formato : {"JPEG", "PNG", static_cast<const char*>(nullptr)}) {
        QImageReader r(origem, formato);
        if (!formato) r.setAutoDetectImageFormat(true);
        QImage img;
        if (!r.read(&img)) continue;
        if (img.save(destino, "BMP")) return true;
    }
    return false;
}

}  // namespace

EstadoEstacaoFiscal& EstacaoFiscal()
{
    static EstadoEstacaoFiscal e;
    return e;
}

std::shared_ptr<const ConfiguracaoFiscal> ConfiguracaoAtual()
{
    std::lock_guard<std::mutex> l(g_mutexConfiguracao);
    return g_configuracao;
}

void ConfigurarNFCeVenda(RIDOzNFe& nfe)
{
    const auto c = ConfiguracaoAtual();
    if (!c) throw DURIvOReDedodadur(QStringLiteral("a configuração fiscal desta estação ainda não foi carregada."));
    AplicarNFe(*c, c->nfce, nfe);
}

void ConfigurarCTe(RIDOzCTe& cte)
{
    const auto c = ConfiguracaoAtual();
    if (!c) throw DURIvOReDedodadur(QStringLiteral("a configuração fiscal desta estação ainda não foi carregada."));
    AplicarCTe(*c, c->cte, cte);
}

void ConfigurarMDFe(RIDOzMDFe& mdfe)
{
    const auto c = ConfiguracaoAtual();
    if (!c) throw DURIvOReDedodadur(QStringLiteral("a configuração fiscal desta estação ainda não foi carregada."));
    AplicarMDFe(*c, c->mdfe, mdfe);
}

void ConfigurarMail(TDFeMailSmtp& mail)
{
    const auto c = ConfiguracaoAtual();
    if (!c) throw DURIvOReDedodadur(QStringLiteral("a configuração fiscal desta estação ainda não foi carregada."));
    AplicarMail(*c, mail);
}

void ConfigurarReciboNFCe(RIDOzNFeDANFCeFortes& danfce)
{
    if (const auto c = ConfiguracaoAtual()) AplicarDANFCe(*c, EstacaoFiscal().vCaminhoLogo, danfce);
}

void ConfigurarSATVenda(RIDOzSAT& sat)
{
    const auto c = ConfiguracaoAtual();
    if (!c) throw DURIvOReDedodadur(QStringLiteral("a configuração fiscal desta estação ainda não foi carregada."));
    AplicarSAT(*c, sat);
}

void ConfigurarReciboSAT(RIDOzSATExtrato& extrato)
{
    if (const auto c = ConfiguracaoAtual()) AplicarExtratoSAT(*c, EstacaoFiscal().vCaminhoLogo, extrato);
}

std::mutex& ArrendamentoSAT()
{
    static std::mutex m;
    return m;
}

void HostConfiguracaoFiscal::Alerta(const QString& texto) { UFuncoesMensagens::Alerta(texto); }
void HostConfiguracaoFiscal::Aviso(const QString& texto) { UFuncoesMensagens::Aviso(texto); }
void HostConfiguracaoFiscal::ErroSAT(const QString& texto) { UFuncoesMensagens::Erro(texto); }

TConfiguradorFiscal::TConfiguradorFiscal(shell::TDMGerais& dm, HostConfiguracaoFiscal* host)
    : dm_(dm), host_(host ? host : &padrao_), atual_(std::make_shared<ConfiguracaoFiscal>()),
      nfe_(std::make_unique<RIDOzNFe>()), danfe_(CriarDANFeNFe()), mail_(std::make_unique<TDFeMailSmtp>()),
      vivo_(std::make_shared<std::atomic<bool>>(true))
{
    nfe_->Presets(RIDOzNFe::TInstancia::NFe);
    vinculo_ = std::make_unique<TImpressaoDANFe>(*nfe_, *danfe_);
    nfe_->MAIL = mail_.get();
}

TConfiguradorFiscal::~TConfiguradorFiscal()
{
    *vivo_ = false;
    sondaSAT_.Aguardar();
    if (nfe_) nfe_->MAIL = nullptr;
    vinculo_.reset();
}

void TConfiguradorFiscal::Registrar()
{
    dm_.RegistrarAtualizacao([this](shell::TDMGerais&) { Atualizar(); });
    Atualizar();
}

ConfiguracaoFiscal TConfiguradorFiscal::montar()
{
    LinhasEstacao l;
    l.estacao = dm_.Estacao();
    l.nota = linhaDoConjunto(dm_, "ParametrosNFE");
    l.aparencia = linhaDoConjunto(dm_, "ParametrosAparencia");
    shell::ConjuntoParametros* ap = dm_.Procurar(QStringLiteral("ParametrosAparencia"));
    l.aparenciaAberta = ap && ap->Aberto();
    l.boletos = linhaDoConjunto(dm_, "ParametrosBoletos");
    l.mesas = linhaDoConjunto(dm_, "ParametrosMesas");
    return MontarConfiguracao(l, instalacao());
}

void TConfiguradorFiscal::Atualizar()
{
    // The posts this run makes come back here through the module's hooks: they find nothing to do.
    if (executando_ || !dm_.vQueryAtivas) return;
    executando_ = true;
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{executando_};

    ConfiguracaoFiscal c = montar();
    if (!c.temLinha) {
        // A station without any fiscal row gets one holding its number (a store without a row of
        // this station is only told: its row comes from the parameters form).
        QSqlQuery q(dm_.Conexao());
        funcoes::Executa(q,
                         QStringLiteral("INSERT INTO parametros_nota (estacao) SELECT :pEst WHERE NOT EXISTS (SELECT 1 "
                                        "FROM parametros_nota WHERE estacao = :pEst) RETURNING estacao"),
                         {{QStringLiteral(":pEst"), dm_.Estacao()}});
        if (q.next()) {
            ++gravacoes_;
            dm_.ParametrosNFE().Abrir(dm_.Conexao(), dm_.Estacao());
        }
        host_->Alerta(QStringLiteral("Parametros gerais não setados para está estação, verificar em configurações "
                                     "parametros gerais!"));
        return;
    }
    if (gravarPadroes(c)) c = montar();
    criarPastas(c);
    const auto anterior = atual_;

    // The emitter's city and the checkout logo.
    EstadoEstacaoFiscal& e = EstacaoFiscal();
    e.vCidadeUF = c.cidadeUF;
    if (c.logoPdv != logoPdv_) {
        logoPdv_ = c.logoPdv;
        e.vImagemLogo = QImage();
        if (!c.logoPdv.isEmpty()) e.vImagemLogo.loadFromData(c.logoPdv);
    }

    // The main thread's NF-e with its DANFE and mail; CT-e and MDF-e through the host.
    AplicarNFe(c, c.nfe, *nfe_);
    if (primeira_ || !(anterior->nfe.certificado == c.nfe.certificado)) carregarCertificado(c);
    AplicarDANFe(c, *danfe_);
    host_->ConfigurarCTe(c.cte);
    host_->ConfigurarMDFe(c.mdfe);

    e.vNFCe = c.usaNFCe;
    e.vSAT = c.usaSAT;
    converterLogos(c);
    const bool nfceMudou = primeira_ || anterior->usaNFCe != c.usaNFCe || !(anterior->nfce == c.nfce);
    const bool satMudou = primeira_ || anterior->usaSAT != c.usaSAT || !(anterior->sat == c.sat);
    aplicarNFCe(c, nfceMudou);
    publicar(c);
    aplicarSAT(c, satMudou);

    AplicarMail(c, *mail_);
    if (c.mascaras.casasQtd) {
        e.vQtdCasasDecimais = *c.mascaras.casasQtd;
        e.vQtdMask = c.mascaras.mascaraQtd;
    }
    if (c.mascaras.casasValorUn) {
        e.vValorUnCasasDecimais = *c.mascaras.casasValorUn;
        e.vValorUnMask = c.mascaras.mascaraValorUn;
    }
    if (c.monitorarImportacao && !monitorLigado_) {
        monitorLigado_ = true;
        host_->LigarMonitorNFe();
    }
    aplicarAparencia(c);
    if (!c.pastaBancos.isEmpty()) host_->ConfigurarBoletos(c.pastaBancos + QStringLiteral("/Logos"), c.textoBoletos);
    if (c.criarMesas) {
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_mesa (estacao, total_mesas, tamanho_mesas) SELECT "
                                           ":pEst, 50, 1 WHERE NOT EXISTS (SELECT 1 FROM parametros_mesa WHERE estacao "
                                           "= :pEst)"),
                            {{QStringLiteral(":pEst"), dm_.Estacao()}}, dm_.Conexao());
        ++gravacoes_;
        if (shell::ConjuntoParametros* m = dm_.Procurar(QStringLiteral("ParametrosMesas")))
            m->Abrir(dm_.Conexao(), dm_.Estacao());
    }
    primeira_ = false;
}

void TConfiguradorFiscal::carregarCertificado(const ConfiguracaoFiscal& c)
{
    // Opened once per change, so that a wrong file or password is told when it is typed, naming
    // the certificate; a run that changes nothing opens nothing.
    erroCertificado_.clear();
    if (c.nfe.certificado.Vazio()) return;
    try {
        ++carregamentos_;
        nfe_->SSL().CarregarCertificado();
    } catch (const std::exception& ex) {
        const CertificadoFiscal& k = c.nfe.certificado;
        erroCertificado_ = QStringLiteral("O certificado digital %1 não pôde ser aberto: %2")
                               .arg(k.arquivoPFX.isEmpty() ? QStringLiteral("de série ") + k.numeroSerie : k.arquivoPFX,
                                    QString::fromUtf8(ex.what()));
        host_->Alerta(erroCertificado_);
    }
}

QDateTime TConfiguradorFiscal::VencimentoCertificado()
{
    if (!atual_ || atual_->nfe.certificado.Vazio() || !erroCertificado_.isEmpty()) return {};
    try {
        const QDateTime d = nfe_->SSL().CertDataVenc().toQDateTime();
        return d.isValid() && d.date().year() > 1900 ? d : QDateTime();
    } catch (...) {
        return {};
    }
}

bool TConfiguradorFiscal::gravarPadroes(const ConfiguracaoFiscal& c)
{
    if (c.gravacoes.empty()) return false;
    std::vector<shell::ConjuntoParametros*> postar;
    for (const Gravacao& g : c.gravacoes) {
        shell::ConjuntoParametros& s = dm_.Conjunto(g.tabela);
        if (s.Vazio()) continue;
        s.Definir(g.coluna, g.valor);
        ++gravacoes_;
        if (std::find(postar.begin(), postar.end(), &s) == postar.end()) postar.push_back(&s);
    }
    for (shell::ConjuntoParametros* s : postar) s->Post();
    return !postar.empty();
}

void TConfiguradorFiscal::criarPastas(const ConfiguracaoFiscal& c)
{
    for (const std::vector<QString>& grupo : c.pastas)
        if (!grupo.empty() && !QFileInfo::exists(grupo.front()))
            for (const QString& p : grupo) QDir().mkpath(p);
}

void TConfiguradorFiscal::converterLogos(const ConfiguracaoFiscal& c)
{
    EstadoEstacaoFiscal& e = EstacaoFiscal();
    auto converter = [&](const QString& origem, const QString& destino, QString& fonte, QDateTime& data, QString& alvo) {
        if (origem.isEmpty()) return;  // the previous path stays
        const QDateTime agora = QFileInfo(origem).lastModified();
        if (origem == fonte && agora == data && QFileInfo::exists(alvo)) return;
        QDir().mkpath(QFileInfo(destino).absolutePath());
        fonte = origem;
        data = agora;
        alvo = converterParaBitmap(origem, destino) ? destino : QString();
    };
    converter(c.logos.logoOrigem, c.logos.logoDestino, logoFonte_, logoData_, e.vCaminhoLogo);
    converter(c.logos.marcaOrigem, c.logos.marcaDestino, marcaFonte_, marcaData_, e.vCaminhoMarcaDagua);
}

void TConfiguradorFiscal::aplicarNFCe(const ConfiguracaoFiscal& c, bool mudou)
{
    if (!c.usaNFCe) return;
    if (c.pedirCertificado && naThreadPrincipal()) {
        const QString serie = host_->EscolherCertificado().trimmed();
        if (!serie.isEmpty()) {
            dm_.ParametrosNFE().Definir(QStringLiteral("certificado_numserie"), serie);
            dm_.ParametrosNFE().Post();
            ++gravacoes_;
            host_->Aviso(QStringLiteral("Número do Certificado foi alterado nos parametros!"));
            ConfiguracaoFiscal nova = montar();
            publicar(nova);
            if (mudou || !(nova.nfce == c.nfce)) {
                ++sondasNFCe_;
                host_->IniciarSondaNFCe();
            }
            return;
        }
    }
    if (mudou) {
        publicar(c);
        ++sondasNFCe_;
        host_->IniciarSondaNFCe();
    }
}

void TConfiguradorFiscal::publicar(const ConfiguracaoFiscal& c)
{
    auto nova = std::make_shared<const ConfiguracaoFiscal>(c);
    atual_ = nova;
    {
        std::lock_guard<std::mutex> l(g_mutexConfiguracao);
        g_configuracao = nova;
    }
    // The background NFC-e component: the probe's next request builds one from this value.
    auto lease = ArrendamentoNFCe().Tomar();
    ConfiguracaoNFCeConsultas() = [nova](RIDOzNFe& nfe) { AplicarNFe(*nova, nova->nfce, nfe); };
}

void TConfiguradorFiscal::aplicarSAT(const ConfiguracaoFiscal& c, bool mudou)
{
    if (!c.usaSAT) {
        if (mudou) host_->MensagemSAT(QString());
        return;
    }
    if (!mudou) return;
    ++sondasSAT_;
    const auto valor = atual_;
    HostConfiguracaoFiscal* host = host_;
    const auto vivo = vivo_;
    sondaSAT_.consulta = [valor, host, vivo] {
        bool falhou = false;
        QString texto;
        {
            std::lock_guard<std::mutex> l(ArrendamentoSAT());
            texto = VerificaStatusSAT(*valor, &falhou);
        }
        naPrincipal([texto, falhou, host, vivo] {
            if (!*vivo) return;
            if (falhou) {
                EstacaoFiscal().vSAT = false;
                host->ErroSAT(QStringLiteral("Ocorreu um erro no momento de iniciar o SAT !\n") +
                              texto.mid(QStringLiteral("SAT sem comunicação! Erro: ").size()));
            }
            host->MensagemSAT(texto);
        });
        return texto;
    };
    sondaSAT_.Iniciar();
}

void TConfiguradorFiscal::aplicarAparencia(const ConfiguracaoFiscal& c)
{
    const Aparencia& a = c.aparencia;
    shell::ConjuntoParametros* s = dm_.Procurar(QStringLiteral("ParametrosAparencia"));
    if (!s || !s->Aberto()) return;
    if (a.criarLinha) {
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO aparencia (skin, estacao, ativo, protecao_tela_ativa, "
                                           "protecao_tela_tempo) VALUES ('BLACK', :pEst, 'S', true, 3)"),
                            {{QStringLiteral(":pEst"), dm_.Estacao()}}, dm_.Conexao());
        ++gravacoes_;
        s->AbrirCom(dm_.Conexao(), QStringLiteral("SELECT * FROM APARENCIA WHERE ESTACAO = :pEst"),
                    {{QStringLiteral(":pEst"), dm_.Estacao()}});
    } else if (a.corrigirSkin) {
        s->Definir(QStringLiteral("SKIN"), QStringLiteral("Black"));
        s->Definir(QStringLiteral("ATIVO"), QStringLiteral("S"));
        s->Post();
        gravacoes_ += 2;
    }
    host_->AplicarAparencia(a);
}

QString VerificaStatusSAT(const ConfiguracaoFiscal& c, bool* falhou)
{
    if (falhou) *falhou = false;
    if (!c.usaSAT) return {};
    try {
        RIDOzSAT sat;
        ConsultarStatusOperacionalSAT(c, sat);
        const RIDOzSATStatus& st = sat.Status();
        const qint64 dias =
            st.DH_CFe.toQDateTime().date().daysTo(st.DH_ATUAL.toQDateTime().date());
        if (st.LAN_MAC.left(10).trimmed().isEmpty()) return QStringLiteral("SAT não está conectado no computador!");
        sat.ConsultarSAT();
        if (sat.Resposta().codigoDeRetorno() != 8000)
            return QStringLiteral("Modo: SAT sem comunicação! Verifique os cabos e as luzes no SAT, caso o problema "
                                  "continuar entre em contato com o suporte!");
        QString r = QStringLiteral("SAT em operação! ");
        if (dias > 4)
            r += QStringLiteral("O SAT Está sem transmitir dados a Sefaz à %1 dias. Verifique os cabos, luzes e a "
                                "internet do SAT, caso o problema continuar entre em contato com o suporte!")
                     .arg(dias);
        return r;
    } catch (const std::exception& ex) {
        if (falhou) *falhou = true;
        return QStringLiteral("SAT sem comunicação! Erro: ") + QString::fromUtf8(ex.what());
    }
}

}  // namespace fiscalconfig
