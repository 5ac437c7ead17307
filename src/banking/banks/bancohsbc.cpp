#include "banking/banks/bancohsbc.h"

#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "fiscal/framework/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

QString zeros(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }

// Modulo 11 from the right, weights 2 up to `final`; remainders 0 and 1 give 0.
QString digito11(const QString &texto, int final = 9)
{
    return QString::number(CalcularDigito(texto, 2, final, 0, frModulo11).digito);
}

qlonglong numero(const QString &texto, const char *campo)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok) throw EConvertError(QStringLiteral("%1 \"%2\" não é um número").arg(QLatin1String(campo), texto));
    return n;
}

QString campoNossoNumeroCSB(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    const QString nn = t.NossoNumero();
    const QString base = nn.size() >= 6 ? nn.right(10) : zeros(b.Cedente().Convenio.trimmed(), 5) + nn.right(5);
    return base.right(10) + digito11(base, 7);
}

std::shared_ptr<const DeclaracaoBanco> declaracao()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoHSBC");
        p.Nome = QStringLiteral("HSBC");
        p.Numero = 399;
        p.Digito = 9;
        p.TamanhoMaximoNossoNum = 13;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 5;
        p.TamanhoCarteira = 3;
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return RIDOzBancoHSBC::EhCSB(t->Carteira()) ? campoNossoNumeroCSB(b, *t) : t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            return RIDOzBancoHSBC::EhCSB(t->Carteira()) ? c.Agencia() + u'-' + c.CodigoCedente : c.CodigoCedente;
        });
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoHSBC::RIDOzBancoHSBC(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracao()) {}

// The products by name or number; the carteira's setter writes "1" as "001".
bool RIDOzBancoHSBC::EhCSB(const QString &carteira)
{
    return carteira == QLatin1String("CSB") || carteira.toInt() == 1;
}

bool RIDOzBancoHSBC::EhCNR(const QString &carteira)
{
    return carteira == QLatin1String("CNR") || carteira.toInt() == 2;
}

QString RIDOzBancoHSBC::DataToJuliano(TDateTime data)
{
    if (data.isZero()) return QStringLiteral("0000");
    const QDate d = data.toQDate();
    return QString::number(d.dayOfYear()).rightJustified(3, u'0') + QString::number(d.year() % 10);
}

QString RIDOzBancoHSBC::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    const QString n13 = zeros(t.NossoNumero().right(13), 13);
    const QString d1 = digito11(n13);
    const qlonglong a = (n13 + d1 + u'4').toLongLong();
    const qlonglong s = a + numero(Cedente().CodigoCedente, "CodigoCedente") + t.Vencimento().toString(QStringLiteral("ddMMyy")).toLongLong();
    return d1 + u'4' + digito11(QString::number(s));
}

int RIDOzBancoHSBC::CalcularTamMaximoNossoNumero(const QString &carteira, const QString &, const QString &) const
{
    const QString c = carteira.trimmed();
    if (c.isEmpty()) throw Exception(QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    // The width of this title's product: a CSB title does not narrow the CNR titles after it.
    return EhCSB(c) ? 5 : Perfil().TamanhoMaximoNossoNum;
}

QString RIDOzBancoHSBC::MontarCodigoBarras(const RIDOzTitulo &t) const
{
    ExigirDisponivel();
    const QString cart = t.Carteira();
    const bool csb = EhCSB(cart);
    if (!csb && !EhCNR(cart))
        throw Exception(QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\""));
    const RIDOzCedente &c = Cedente();
    QString corpo = CalcularFatorVencimento(t.Vencimento()) + zeros(TextoCentavos(t.ValorDocumento()), 10);
    if (csb)
        corpo += zeros(MontarCampoNossoNumero(t), 13).right(11) + zeros(OnlyNumber(c.Agencia()), 4) + zeros(OnlyNumber(c.Conta()), 5) +
                 zeros(OnlyNumber(c.ContaDigito), 2) + QStringLiteral("001");
    else
        corpo += zeros(c.CodigoCedente.trimmed(), 7) + zeros(t.NossoNumero().right(13), 13) + DataToJuliano(t.Vencimento()) + QStringLiteral("2");
    const QString prefixo = QString::number(Numero()).rightJustified(3, u'0') + u'9';
    return prefixo + CalcularDigitoCodigoBarras(prefixo + corpo) + corpo;
}

void RegistrarBancoHSBC()
{
    RegistrarBanco(cobHSBC, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoHSBC>(owner); });
}
