#include "banking/banks/bancocecred.h"

#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "fiscal/framework/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

QString zeros(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }

// The digits of `texto` as a number of at most `largura` digits, zero-filled; more is refused.
QString numeroQueCabe(const QString &texto, int largura, const QString &campo)
{
    const QString d = OnlyNumber(texto);
    if (d.isEmpty()) throw EConvertError(QStringLiteral("%1 \"%2\" não tem dígitos").arg(campo, texto));
    QString semZeros = d;
    while (semZeros.size() > 1 && semZeros.startsWith(u'0')) semZeros.remove(0, 1);
    if (semZeros.size() > largura)
        throw Exception(QStringLiteral("%1 \"%2\" não cabe nas %3 posições do nosso número da Cecred").arg(campo, texto).arg(largura));
    return semZeros.rightJustified(largura, u'0');
}

std::shared_ptr<const DeclaracaoBanco> declaracao()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoCecred");
        p.Nome = QStringLiteral("Banco Cecred");
        p.Numero = 85;
        p.Digito = 1;
        p.TamanhoMaximoNossoNum = 17;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 8;
        p.TamanhoCarteira = 2;
        p.LayoutVersaoArquivo = 87;
        p.LayoutVersaoLote = 45;
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QStringLiteral("Pagar preferencialmente nas cooperativas do Sistema Ailos.");
        });
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            const QString nn = static_cast<const RIDOzBancoCecred &>(b).FormataNossoNumero(*t);
            const QString convenio = QString::number(OnlyNumber(c.Convenio).toLongLong());
            return zeros(convenio, 6) + nn + FormatarCampo(t->Carteira(), 2, FormatoCampo::ZerosDireita);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoCecred &>(b).FormataNossoNumero(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            bool ok = false;
            const qlonglong conta = c.Conta().trimmed().toLongLong(&ok);
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + QString::number(ok ? conta : 0) + u'-' + c.ContaDigito;
        });
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoCecred::RIDOzBancoCecred(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracao()) {}

QString RIDOzBancoCecred::FormataNossoNumero(const RIDOzTitulo &t) const
{
    const RIDOzCedente &c = Cedente();
    return numeroQueCabe(c.Conta() + c.ContaDigito, 8, QStringLiteral("A conta com dígito")) +
           numeroQueCabe(t.NossoNumero(), 9, QStringLiteral("O nosso número"));
}

QString RIDOzBancoCecred::DefineCodigoProtesto(const RIDOzTitulo &t) const
{
    switch (t.CodigoNegativacao) {
    case cnProtestarCorrido:
    case cnProtestarUteis: return QStringLiteral("1");
    case cnNegativar: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

void RIDOzBancoCecred::EhObrigatorioContaDV() const {}

QString RIDOzBancoCecred::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    // Weights 9 down to 2 from the right; the remainder itself is the digit, 10 written as 1.
    const int r = CalcularDigito(FormataNossoNumero(t), 9, 2, 0, frModulo11).resto;
    return r == 10 ? QStringLiteral("1") : QString::number(r);
}

int RIDOzBancoCecred::CalcularTamMaximoNossoNumero(const QString &, const QString &, const QString &) const
{
    if (Cedente().Conta().isEmpty()) throw Exception(QStringLiteral("Banco Cecred requer que a Conta seja informada."));
    return 17;
}

void RegistrarBancoCecred()
{
    RegistrarBanco(cobBancoCECRED, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoCecred>(owner); });
}
