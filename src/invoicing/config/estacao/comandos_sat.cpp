#include "invoicing/config/estacao/comandos_sat.h"

#include "invoicing/config/aplicar.h"
#include "invoicing/config/estacao/configurador.h"
#include "invoicing/config/estacao/editor_parametros.h"
#include "platform/virautil.h"
#include "shell/funcoes_texto.h"


#include <future>
#include <stdexcept>

namespace fiscalconfig {

namespace {

// The command on a worker, the caller waiting for its answer (never on a component another thread uses).
QString noTrabalhadorSAT(const ConfiguracaoFiscal& c, const std::function<QString(RIDOzSAT&)>& comando)
{
    return std::async(std::launch::async, [&c, &comando] {
               if (c.sat.biblioteca.trimmed().isEmpty())
                   throw std::runtime_error(
                       "informe o caminho da biblioteca do fabricante do SAT (\"Caminho da DLL Do SAT\").");
               std::lock_guard<std::mutex> l(ArrendamentoSAT());
               RIDOzSAT sat;
               AplicarSAT(c, sat);
               sat.Inicializar();
               return comando(sat);
           })
        .get();
}

}  // namespace

ConfiguracaoFiscal ConfiguracaoDaLinha(const QVariantMap& linha, int estacao)
{
    LinhasEstacao l;
    l.estacao = estacao;
    l.nota = TLinhaParametros(linha);
    return MontarConfiguracao(l, InstalacaoFiscal::Ler());
}

QString AtivarSATDaEstacao(const ConfiguracaoFiscal& c, const QString& cnpjEmitente, const QString& uf)
{
    try {
        const QString r = noTrabalhadorSAT(c, [&](RIDOzSAT& sat) {
            return sat.AtivarSAT(1, VIRaUtil::OnlyNumber(cnpjEmitente).toLatin1(), funcoes::UFToInt(uf.trimmed()));
        });
        return ResultadoComandoSAT(r, 4000, QStringLiteral("SAT Ativado Com sucesso"), QStringLiteral("Erro ao Ativar SAT"));
    } catch (const std::exception& e) {
        return QStringLiteral("Erro ao Ativar SAT: ") + QString::fromUtf8(e.what());
    }
}

QString AssociarAssinaturaSAT(const ConfiguracaoFiscal& c, const QString& cnpjSoftwareHouse, const QString& cnpjEmitente,
                              const QString& assinatura)
{
    try {
        // the device checks the pair against its activation: half a pair is refused here
        const QString casa = VIRaUtil::OnlyNumber(cnpjSoftwareHouse), emitente = VIRaUtil::OnlyNumber(cnpjEmitente);
        if (casa.size() != 14)
            return QStringLiteral("Erro ao Efetuar Associação SAT: o CNPJ da software house não está configurado nesta "
                                  "instalação (Fiscal/CNPJSoftwareHouse).");
        if (emitente.size() != 14)
            return QStringLiteral("Erro ao Efetuar Associação SAT: o CNPJ do emitente deve ter 14 dígitos.");
        const QByteArray cnpjs = (casa + emitente).toLatin1();
        const QString r = noTrabalhadorSAT(
            c, [&](RIDOzSAT& sat) { return sat.AssociarAssinatura(cnpjs, assinatura.trimmed().toLatin1()); });
        return ResultadoComandoSAT(r, 13000, QStringLiteral("SAT Associado Com sucesso"),
                                   QStringLiteral("Erro ao Efetuar Associação SAT"));
    } catch (const std::exception& e) {
        return QStringLiteral("Erro ao Efetuar Associação SAT: ") + QString::fromUtf8(e.what());
    }
}

QString AssociarAssinaturaSAT(const ConfiguracaoFiscal& c, const QString& assinatura)
{
    return AssociarAssinaturaSAT(c, c.sat.ideCNPJ, c.sat.emitCNPJ, assinatura);
}

}  // namespace fiscalconfig
