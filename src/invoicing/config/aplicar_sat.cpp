// The SAT's appliers, apart: the SAT receipt's names clash with the NFC-e receipt's.
#include "invoicing/config/aplicar.h"

#include "fiscal/framework/dfeexception.h"
#include "fiscal/print/sat/configuracao.h"
#include "fiscal/sat/ridozsat.h"

namespace fiscalconfig {

void AplicarSAT(const ConfiguracaoFiscal& c, RIDOzSAT& sat)
{
    if (!c.erro.isEmpty()) throw DURIvOReDedodadur(c.erro);
    const ConfigSAT& s = c.sat;
    sat.SetModelo(s.modelo);
    sat.SetNomeDLL(s.biblioteca);
    sat.ArqLOG = s.arquivoLog;
    RIDOzSATConfigArquivos& a = sat.ConfigArquivos();
    a.SetPastaCFeVenda(s.pastaVendas);
    a.SetPastaCFeCancelamento(s.pastaCancelamentos);
    a.SetPastaEnvio(s.pastaEnvio);
    a.SalvarCFe = a.SalvarCFeCanc = a.SalvarEnvio = true;
    a.SepararPorAno = true;
    a.SetSepararPorMes(true);
    RIDOzSATConfig& k = sat.Config();
    k.ide_numeroCaixa = s.numeroCaixa;
    k.ide_tpAmb = s.ambiente;
    k.ide_CNPJ = s.ideCNPJ;
    k.emit_CNPJ = s.emitCNPJ;
    k.emit_IE = s.emitIE;
    k.emit_IM = s.emitIM;
    k.emit_cRegTrib = s.regTrib;
    if (s.regTribISSQN) k.emit_cRegTribISSQN = *s.regTribISSQN;
    k.emit_indRatISSQN = s.ratISSQN;
    k.PaginaDeCodigo = std::uint16_t(s.paginaCodigo);
    if (s.utf8) k.SetEhUTF8(true);
    k.infCFe_versaoDadosEnt = s.versaoDadosEnt;
    const QByteArray codigo = s.codigoAtivacao, assinatura = s.assinaturaSW;
    sat.OnGetcodigoDeAtivacao = [codigo] { return codigo; };
    sat.OnGetsignAC = [assinatura] { return assinatura; };
    sat.Rede() = s.rede;
}

void AplicarExtratoSAT(const ConfiguracaoFiscal& c, const QString& caminhoLogo, RIDOzSATExtrato& e)
{
    ConfigurarExtratoSAT(e, c.linha, c.sistemaSAT, c.siteSAT);
    const Logos& g = c.logos;
    if (!caminhoLogo.isEmpty() && g.satImprimir) {
        e.Config.Logo = caminhoLogo;
        e.Config.LogoVisible = true;
        e.Config.LogoHeigth = g.satAltura;
        e.Config.LogoWidth = g.satLargura;
        e.Config.LogoStretch = g.satEsticar;
    } else {
        e.Config.Logo.clear();
        e.Config.LogoVisible = false;
    }
}

}  // namespace fiscalconfig
