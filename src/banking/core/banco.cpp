#include "banking/core/banco.h"

#include "banking/core/boleto.h"

#include <QHash>
#include <QRegularExpression>

#include <mutex>

namespace {

QHash<int, FabricaBanco> &fabricas()
{
    static QHash<int, FabricaBanco> f;
    return f;
}

// The built banks are registered once, before the first bank is made or any other registration is
// taken, so that a later registration of a member (a test's own bank) always replaces the built one.
bool g_registrandoConstruidos = false;
void garantirConstruidos()
{
    static std::once_flag uma;
    std::call_once(uma, [] {
        g_registrandoConstruidos = true;
        RegistrarBancosConstruidos();
        g_registrandoConstruidos = false;
    });
}

// A bank of the registry whose own layouts are not built: its identity, and no slips or files.
std::shared_ptr<const DeclaracaoBanco> declaracaoIdentidade(const LinhaRegistroBanco &l)
{
    auto d = std::make_shared<DeclaracaoBanco>();
    d->perfil.Classe = QLatin1String(l.classe);
    d->perfil.Numero = l.numero;
    d->perfil.Digito = l.digito;
    d->perfil.Nome = QString::fromUtf8(l.nome);
    d->perfil.NumeroCorrespondente = l.correspondente;
    d->disponivel = false;
    return d;
}

std::unique_ptr<RIDOzBancoClass> criarBanco(RIDOzBanco *facade, int tipo)
{
    const auto &reg = RegistroBancos();
    if (tipo <= cobNenhum || tipo >= reg.size()) return std::make_unique<RIDOzBancoClass>(facade);
    garantirConstruidos();
    const auto f = fabricas().constFind(tipo);
    if (f != fabricas().constEnd()) return (*f)(facade);
    return std::make_unique<RIDOzBancoClass>(facade, declaracaoIdentidade(reg[tipo]));
}

}  // namespace

const QList<LinhaRegistroBanco> &RegistroBancos()
{
    static const QList<LinhaRegistroBanco> linhas = {
        {cobNenhum, "RIDOzBancoClass", nullptr, 0, 0, "Não definido", 0},
        {cobBancoDoBrasil, "RIDOzBancoBrasil", nullptr, 1, 9, "Banco do Brasil", 0},
        {cobSantander, "RIDOzBancoSantander", nullptr, 33, 7, "BANCO SANTANDER", 0},
        {cobCaixaEconomica, "RIDOzCaixaEconomica", nullptr, 104, 0, "Caixa Economica Federal", 0},
        {cobCaixaSicob, "RIDOzCaixaEconomicaSICOB", nullptr, 104, 0, "Caixa Economica Federal", 0},
        {cobBradesco, "RIDOzBancoBradesco", nullptr, 237, 2, "BRADESCO", 0},
        {cobItau, "RIDOzBancoItau", nullptr, 341, 7, "BANCO ITAU SA", 0},
        {cobBancoMercantil, "RIDOzBancoMercantil", nullptr, 389, 1, "Banco Mercantil", 0},
        {cobSicred, "RIDOzBancoSicredi", nullptr, 748, 10, "Sicredi", 0},
        {cobBancoob, "RIDOzBancoob", nullptr, 756, 0, "SICOOB", 0},
        {cobBanrisul, "RIDOzBanrisul", nullptr, 41, 8, "Banrisul", 0},
        {cobBanestes, "RIDOzBancoBanestes", nullptr, 21, 3, "Banestes", 0},
        {cobHSBC, "RIDOzBancoHSBC", nullptr, 399, 9, "HSBC", 0},
        {cobBancoDoNordeste, "RIDOzBancoNordeste", nullptr, 4, 3, "Banco do Nordeste", 0},
        {cobBRB, "RIDOzBancoBRB", nullptr, 70, 1, "BRB", 0},
        {cobBicBanco, "RIDOzBancoBic", nullptr, 237, 2, "Bradesco", 0},
        {cobBradescoSICOOB, "RIDOzBancoBradescoSICOOB", nullptr, 237, 2, "Bradesco", 756},
        {cobBancoSafra, "RIDOzBancoSafra", nullptr, 422, 7, "Banco Safra", 0},
        {cobSafraBradesco, "RIDOzBancoSafraBradesco", nullptr, 237, 2, "Banco Safra", 422},
        {cobBancoCECRED, "RIDOzBancoCecred", nullptr, 85, 1, "Banco Cecred", 0},
        {cobBancoDaAmazonia, "RIDOzBancoAmazonia", nullptr, 3, 5, "Banco da Amazônia", 0},
        {cobBancoDoBrasilSICOOB, "RIDOzBancoBrasilSICOOB", nullptr, 1, 9, "Banco do Brasil", 756},
        {cobUniprime, "RIDOzUniprime", nullptr, 99, 10, "Uniprime", 0},
        {cobUnicredRS, "RIDOzBancoUnicredRS", nullptr, 91, 4, "UNICRED", 0},
        {cobBanese, "RIDOzBancoBanese", nullptr, 47, 7, "Banese", 0},
        {cobCrediSIS, "RIDOzBancoCredisis", nullptr, 97, 3, "CrediSIS", 0},
        {cobUnicredES, "RIDOzBancoUnicredES", "RIDOzBancoUnicredRS", 136, 8, "UNICRED DO BRASIL", 0},
        {cobBancoCresolSCRS, "RIDOzBancoCresolSCRS", nullptr, 237, 2, "Bradesco", 133},
        {cobCitiBank, "RIDOzBancoCitiBank", nullptr, 745, 5, "CITIBANK", 0},
        {cobBancoABCBrasil, "RIDOzBancoABCBrasil", nullptr, 246, 2, "ABC Brasil", 0},
        {cobDaycoval, "RIDOzBancoDaycoval", nullptr, 707, 2, "Banco Daycoval", 0},
        {cobUniprimeNortePR, "RIDOzUniprimeNortePR", nullptr, 84, 1, "SISPRIME", 0},
        {cobBancoPine, "RIDOzBancoPine", nullptr, 643, 2, "Pine", 0},
        {cobBancoPineBradesco, "RIDOzBancoPineBradesco", "RIDOzBancoPine", 237, 2, "Bradesco", 643},
        {cobUnicredSC, "RIDOzBancoUnicredSC", "RIDOzBancoUnicredRS", 237, 2, "BRADESCO", 0},
        {cobBancoAlfa, "RIDOzBancoAlfa", nullptr, 25, 2, "BANCO ALFA S.A.", 0},
        {cobBancoDoBrasilAPI, "RIDOzBancoBrasil", nullptr, 1, 9, "Banco do Brasil", 0},
        {cobBancoDoBrasilWS, "RIDOzBancoBrasil", nullptr, 1, 9, "Banco do Brasil", 0},
        {cobBancoCresol, "RIDOzBancoCresol", "RIDOzBancoCresolSCRS", 133, 3, "Cresol", 0},
        {cobMoneyPlus, "RIDOzBancoBradescoMoneyPlus", nullptr, 274, 7, "MONEYPLUS", 0},
        {cobBancoC6, "RIDOzBancoC6", nullptr, 336, 0, "C6BANK", 0},
        {cobBancoRendimento, "RIDOzBancoRendimento", nullptr, 633, 2, "RENDIMENTO", 0},
        {cobBancoInter, "RIDOzBancoInter", nullptr, 77, 9, "INTER", 0},
        {cobBancoSofisaSantander, "RIDOzBancoSofisaSantander", nullptr, 33, 7, "Banco Sofisa", 637},
        {cobBS2, "RIDOzBancoBS2", nullptr, 218, 6, "Banco Bs2", 0},
        {cobPenseBankAPI, "RIDOzBancoPenseBank", "RIDOzBancoBrasil", 1, 9, "Pense Bank", 0},
        {cobBTGPactual, "RIDOzBancoBTGPactual", nullptr, 208, 1, "BTG Pactual", 0},
        {cobBancoOriginal, "RIDOzBancoOriginal", nullptr, 212, 7, "ORIGINAL", 0},
        {cobBancoVotorantim, "RIDOzBancoVotorantim", nullptr, 655, 6, "Banco Votorantim", 0},
        {cobBancoPefisa, "RIDOzBancoPefisa", nullptr, 174, 0, "PEFISA", 0},
        {cobBancoFibra, "RIDOzBancoFibra", nullptr, 224, 0, "FIBRA", 0},
        {cobBancoSofisaItau, "RIDOzBancoSofisaItau", "RIDOzBancoItau", 341, 7, "BANCO SOFISA SA", 637},
        {cobBancoIndustrialBrasil, "RIDOzBancoIndustrialBrasil", nullptr, 604, 1, "BCO INDUSTRIAL", 0},
        {cobBancoAthenaBradesco, "RIDOzBancoAthenaBradesco", "RIDOzBancoBradesco", 237, 2, "BRADESCO", 0},
    };
    return linhas;
}

QStringList NomesBancosConstruidos()
{
    garantirConstruidos();
    QStringList nomes;
    for (const LinhaRegistroBanco &l : RegistroBancos()) {
        if (!fabricas().contains(static_cast<int>(l.membro))) continue;
        const QString membro = NomeMembro(l.membro);
        nomes << PalavrasDoNome(QStringView(membro).mid(3)).join(u' ');
    }
    return nomes;
}

int TipoCobrancaDoNomeBanco(const QString &nomeBanco)
{
    QString nome = QStringLiteral("cob") + nomeBanco;
    nome.remove(u' ');
    return MembroPorNome<RIDOzTipoCobranca>(nome);
}

std::optional<FaltaBeneficiario> FaltaNaContaDoBoleto(const QString &nomeBanco, const QString &agencia, const QString &conta,
                                                      const QString &digitoConta, const QString &codigoCedente)
{
    garantirConstruidos();
    const int membro = TipoCobrancaDoNomeBanco(nomeBanco.trimmed());
    if (membro <= cobNenhum || !fabricas().contains(membro)) return std::nullopt;
    RIDOzBoleto b;
    b.Banco().setTipoCobranca(static_cast<RIDOzTipoCobranca>(membro));
    RIDOzCedente &c = b.Cedente();
    c.setAgencia(agencia.trimmed());
    c.setConta(conta.trimmed());
    c.ContaDigito = digitoConta.trimmed();
    c.CodigoCedente = codigoCedente.trimmed();
    return b.Banco().BancoClass()->FaltaNoBeneficiario();
}

void RegistrarBanco(RIDOzTipoCobranca membro, FabricaBanco fabrica)
{
    if (!g_registrandoConstruidos) garantirConstruidos();
    fabricas().insert(static_cast<int>(membro), std::move(fabrica));
}

RIDOzBanco::RIDOzBanco(RIDOzBoleto *owner) : m_boleto(owner)
{
    if (!owner) throw Exception(QStringLiteral("Aowner deve ser do tipo RIDOzBoleto"));
    m_banco = std::make_unique<RIDOzBancoClass>(this);
}

RIDOzBanco::~RIDOzBanco() = default;

void RIDOzBanco::setTipoCobranca(int tipo)
{
    if (tipo == m_tipo) return;
    setBancoClass(criarBanco(this, tipo), tipo);
}

void RIDOzBanco::setBancoClass(std::unique_ptr<RIDOzBancoClass> banco, int tipo)
{
    if (m_localPagamento == m_banco->GetLocalPagamento()) m_localPagamento.clear();
    m_banco = std::move(banco);
    m_tipo = tipo;
}

std::unique_ptr<RIDOzBancoClass> RIDOzBanco::TrocarBanco(std::unique_ptr<RIDOzBancoClass> banco, int &tipo)
{
    if (m_localPagamento == m_banco->GetLocalPagamento()) m_localPagamento.clear();
    std::swap(m_banco, banco);
    std::swap(m_tipo, tipo);
    return banco;
}

std::unique_ptr<RIDOzBancoClass> RIDOzBanco::CriarBanco(int tipo)
{
    return criarBanco(this, tipo);
}

QString RIDOzBanco::LocalPagamento() const
{
    if (m_localPagamento.isEmpty()) const_cast<RIDOzBanco *>(this)->m_localPagamento = m_banco->GetLocalPagamento();
    return m_localPagamento;
}

void RIDOzBanco::setLocalPagamento(const QString &texto)
{
    static const QRegularExpression brancosFinais(QStringLiteral("\\s+$"));
    m_localPagamento = QString(texto).remove(brancosFinais);
}

QString RIDOzBanco::ConverterCodigoBarrasITF25ParaLinhaDigitavel(const QString &codigoBarras) const
{
    QString l = m_banco->MontarLinhaDigitavel(codigoBarras, nullptr);
    l.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return l;
}
