// The modal blocks other than road: air, waterway, rail, pipeline and multimodal, in the form of
// layouts 3.00 and 4.00 or of 2.00. What the model holds beyond the layout is not written; what the
// layout requires and the model leaves empty is an alert naming the element.

#include "fiscal/transport/cte/xml/pctectew.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace cte {

void TCTeW::GerarAereo()
{
    // A reference into the model, not a copy: the block is only read here, so FCTe must stay alive
    // and unchanged while it is written.
    const TAereo &a = FCTe->infCTeNorm.aereo;
    wGrupo(QStringLiteral("aereo"), "#01");
    // Zero means there is no minuta number, and the element is left out. The model holds an
    // integer, which loses leading zeros, so it is padded back to the fixed nine digits: 1234
    // becomes 000001234.
    if (a.nMinu != 0)
        wStr("#02", "nMinu", 9, 9, 0, QString::number(a.nMinu).rightJustified(9, QLatin1Char('0')), "Número da Minuta");
    wNum("#03", "nOCA", 11, 11, 0, a.nOCA, "Número Operacional do Conhecimento Aéreo");
    // the expected delivery is required from 3.00
    wData("#04", "dPrevAereo", V200() ? 0 : 1, a.dPrevAereo, "Data prevista da entrega");
    const TNatCarga &n = a.natCarga;
    // The # ids restart at #05 in each layout, so one id names different elements: #05 is xLAgEmi
    // here and natCarga below. Read an id together with the layout version.
    if (V200()) {
        wStr("#05", "xLAgEmi", 1, 20, 0, a.xLAgEmi, "Identificação do Emissor");
        wStr("#06", "IdT", 1, 14, 0, a.IdT, "Identificação Interna do Tomador");
        wGrupo(QStringLiteral("tarifa"), "#07");
        wStr("#08", "CL", 1, 1, 1, a.tarifa.CL, "Classe");
        wStr("#09", "cTar", 1, 4, 0, a.tarifa.cTar, "Código da Tarifa");
        wDec(tcDe2, "#10", "vTar", 1, 15, 1, a.tarifa.vTar, "Valor da Tarifa");
        wGrupo(QStringLiteral("/tarifa"));
        // In 2.00 the group is opened only when at least one of its three parts has content, and
        // text made only of blanks counts as empty. Without this test a shipment with no such data
        // would still get a natCarga whose required cIMP is empty.
        if (!n.xDime.trimmed().isEmpty() || !n.cIMP.trimmed().isEmpty() || !n.cinfManu.IsEmpty()) {
            wGrupo(QStringLiteral("natCarga"), "#11");
            wStr("#12", "xDime", 5, 14, 0, n.xDime, "Dimensões da carga");
            // the one-digit codes of 2.00 have no code for the later handling kinds: no element
            for (const TpInfManuCollectionItem *m : n.cinfManu) {
                // An empty code means this layout has no equivalent, so that item is skipped and
                // the loop goes on: of three items with one unknown to 2.00, two cInfManu are
                // written.
                const QString codigo = TpInfManuToStrV2(m->nInfManu);
                if (!codigo.isEmpty())
                    wStr("#13", "cInfManu", 1, 2, 1, codigo, "Informações de manuseio");
            }
            wStr("#14", "cIMP", 3, 3, 1, n.cIMP, "Carga Especial");
            wGrupo(QStringLiteral("/natCarga"));
        }
        // The early return skips the closing tag at the end of the method, so the group has to be
        // closed here.
        wGrupo(QStringLiteral("/aereo"));
        return;
    }
    // From 3.00 this group is opened even when the model has nothing for it, and cIMP is not
    // written at all.
    wGrupo(QStringLiteral("natCarga"), "#05");
    wStr("#06", "xDime", 5, 14, 0, n.xDime, "Dimensões da carga");
    for (const TpInfManuCollectionItem *m : n.cinfManu)
        wStr("#07", "cInfManu", 2, 2, 1, TpInfManuToStr(m->nInfManu), "Informações de manuseio");
    wGrupo(QStringLiteral("/natCarga"));
    wGrupo(QStringLiteral("tarifa"), "#08");
    wStr("#09", "CL", 1, 1, 1, a.tarifa.CL, "Classe");
    wStr("#10", "cTar", 1, 4, 0, a.tarifa.cTar, "Código da Tarifa");
    wDec(tcDe2, "#11", "vTar", 1, 15, 1, a.tarifa.vTar, "Valor da Tarifa");
    wGrupo(QStringLiteral("/tarifa"));
    // dangerous goods travel inside the air block from 3.00
    GerarPeri();
    // Closed only after GerarPeri has run, so whatever that call writes is nested in aereo.
    wGrupo(QStringLiteral("/aereo"));
}

// Writes the waterway block in a single pass, with version tests around the elements that exist,
// or change place, in 2.00. The order of the calls is the order of the elements, so moving a line
// changes the document even if its # id looks out of sequence.
void TCTeW::GerarAquav()
{
    const TAquav &a = FCTe->infCTeNorm.aquav;
    wGrupo(QStringLiteral("aquav"), "#01");
    wDec(tcDe2, "#02", "vPrest", 1, 15, 1, a.vPrest, "Valor da Prestação Base de Cálculo do AFRMM");
    wDec(tcDe2, "#03", "vAFRMM", 1, 15, 1, a.vAFRMM, "AFRMM (Adicional de Frete para Renovação da Marinha Mercante)");
    if (V200()) {
        wStr("#04", "nBooking", 1, 10, 0, a.nBooking, "Número do Booking");
        wStr("#05", "nCtrl", 1, 10, 0, a.nCtrl, "Número de Controle");
    }
    wStr("#04", "xNavio", 1, 60, 1, a.xNavio, "Identificação do Navio");
    for (const TBalsaCollectionItem *b : a.balsa) {
        wGrupo(QStringLiteral("balsa"), "#05");
        wStr("#06", "xBalsa", 1, 60, 1, b->xBalsa, "Identificador da Balsa");
        wGrupo(QStringLiteral("/balsa"));
    }
    // The count is compared with the limit of 3 after the loop, so every balsa of the model has
    // been written by then; the list is not cut to the limit.
    wOcorrencias("#05", "balsa", "Grupo de informações das balsas", a.balsa.Count(), 3);
    wNum("#07", "nViag", 1, 10, 0, a.nViag, "Número da Viagem");
    wStr("#08", "direc", 1, 1, 1, TpDirecaoToStr(a.direc), "Direção");
    if (V200()) {
        // layout 2.00 names the ports and the navigation before the ship's registration
        wStr("#11", "prtEmb", 1, 60, 0, a.prtEmb, "Porto de Embarque");
        wStr("#12", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
        wStr("#13", "prtDest", 1, 60, 0, a.prtDest, "Porto de Destino");
        wStr("#14", "tpNav", 1, 1, 1, TpNavegacaoToStr(a.tpNav), "Tipo de Navegação");
    }
    // Common to all layouts, but its neighbours differ: in 2.00 it follows tpNav, from 3.00 it
    // follows direc directly.
    wStr("#09", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado");
    for (const TdetContCollectionItem *d : a.detCont) {
        wGrupo(QStringLiteral("detCont"), "#10");
        wStr("#11", "nCont", 1, 20, 1, d->nCont, "Identificação do Container");
        GerarLacres("lacre", d->Lacre);
        // Counted inside the container loop, so the limit of 3 applies to each container: two
        // containers with three seals each are within it.
        wOcorrencias("#12", "lacre", "Grupo de informações dos lacres dos cointainers", d->Lacre.Count(), 3);
        const TInfDocAquav &doc = d->infDoc;
        // infDoc is optional for a container; with both lists empty the group is not opened, which
        // avoids an empty element.
        if (!doc.infNF.IsEmpty() || !doc.infNFe.IsEmpty()) {
            wGrupo(QStringLiteral("infDoc"), "#14");
            // The two kinds of document are alternatives within one container, and infNF takes
            // precedence. With one infNF and two infNFe in the model, just the infNF is written.
            if (!doc.infNF.IsEmpty()) {
                for (const TInfNFAquavCollectionItem *n : doc.infNF) {
                    wGrupo(QStringLiteral("infNF"), "#15");
                    wStr("#16", "serie", 1, 3, 1, n->serie, "Série");
                    wStr("#17", "nDoc", 1, 20, 1, n->nDoc, "Número");
                    wQtd(tcDe2, "#18", "unidRat", 1, 5, 0, n->unidRat, "Unidade de medida rateada (Peso,Volume)");
                    wGrupo(QStringLiteral("/infNF"));
                }
            } else {
                for (const TInfNFeAquavCollectionItem *n : doc.infNFe) {
                    wGrupo(QStringLiteral("infNFe"), "#19");
                    // The key is reduced to its digits first, so separators typed into it do not
                    // count towards the fixed length of 44.
                    wStr("#20", "chave", 44, 44, 1, OnlyNumber(n->chave), "Chave de acesso da NF-e");
                    wQtd(tcDe2, "#21", "unidRat", 1, 5, 0, n->unidRat, "Unidade de medida rateada (Peso,Volume)");
                    wGrupo(QStringLiteral("/infNFe"));
                }
            }
            wGrupo(QStringLiteral("/infDoc"));
        }
        wGrupo(QStringLiteral("/detCont"));
    }
    wOcorrencias("#10", "detCont", "Grupo de informações de detalhamento dos conteiners", a.detCont.Count(), 999);
    // The counterpart of the tpNav written earlier for 2.00. The two conditions exclude each
    // other, so the element appears once per document, here after the containers.
    if (!V200())
        wStr("#22", "tpNav", 1, 1, 1, TpNavegacaoToStr(a.tpNav), "Tipo de Navegação");
    wGrupo(QStringLiteral("/aquav"));
}

// Writes one ferroEnv per railway and nothing for an empty list. It opens no parent of its own:
// GerarFerrov decides where it lands, inside trafMut from 3.00 or directly under ferrov in 2.00.
void TCTeW::GerarFerroEnv()
{
    for (const TFerroEnvCollectionItem *e : FCTe->infCTeNorm.ferrov.ferroEnv) {
        wGrupo(QStringLiteral("ferroEnv"), "#08");
        FGerador->wCampoCNPJ(QStringLiteral("#09"), e->CNPJ, 1058, true);
        wStr("#10", "cInt", 1, 10, 0, e->cInt, "Código interno da Ferrovia envolvida");
        wNum("#11", "IE", 2, 14, 0, e->IE, "Inscrição Estadual");
        wStr("#12", "xNome", 2, 60, 1, e->xNome, "Razão Social ou Nome");
        const TEnderFerro &a = e->enderFerro;
        QString uf, xMun;
        int cMun = 0;
        // The three locals receive the adjusted state, town name and town code, and these are what
        // is written below. Using a.UF, a.xMun or a.cMun there instead would bypass the adjustment
        // and could mix two sources in one address.
        AjustarMunicipioUF(uf, xMun, cMun, 1058, a.UF, a.xMun, a.cMun);
        wGrupo(QStringLiteral("enderFerro"), "#13");
        wStr("#14", "xLgr", 2, 255, 1, a.xLgr, "Logradouro");
        wStr("#15", "nro", 1, 60, 0, a.nro, "Número");
        wStr("#16", "xCpl", 1, 60, 0, a.xCpl, "Complemento");
        wStr("#17", "xBairro", 2, 60, 0, a.xBairro, "Bairro");
        wInt("#18", "cMun", 7, 7, 1, cMun, "Código do município");
        // The test comes after the element is written and looks at the adjusted code, not the
        // model's. A code that fails is reported under the same id and stays in the output.
        if (!ValidarMunicipio(cMun))
            wInvalido("#18", "cMun", "Código do município");
        wStr("#19", "xMun", 2, 60, 1, xMun, "Nome do município");
        // the railway's postcode is required from 3.00
        wInt("#20", "CEP", 8, 8, V200() ? 0 : 1, a.CEP, "CEP");
        wStr("#21", "UF", 2, 2, 1, uf, "Sigla da UF");
        wGrupo(QStringLiteral("/enderFerro"));
        wGrupo(QStringLiteral("/ferroEnv"));
    }
}

// Writes the rail block. The freight value and the railways involved move with the version: from
// 3.00 they sit inside trafMut and so appear only for mutual traffic, while in 2.00 they sit
// directly under ferrov for any kind of traffic.
void TCTeW::GerarFerrov()
{
    const TFerrov &f = FCTe->infCTeNorm.ferrov;
    wGrupo(QStringLiteral("ferrov"), "#01");
    wStr("#02", "tpTraf", 1, 1, 1, TpTrafegoToStr(f.tpTraf), "Tipo de Tráfego");
    // For any other traffic kind trafMut is left out, and from 3.00 the block is then just tpTraf
    // and fluxo.
    if (f.tpTraf == ttMutuo) {
        const TTrafMut &t = f.trafMut;
        wGrupo(QStringLiteral("trafMut"), "#03");
        wStr("#04", "respFat", 1, 1, 1, TrafegoMutuoToStr(t.respFat), "Responsável pelo Faturamento");
        wStr("#05", "ferrEmi", 1, 1, 1, TrafegoMutuoToStr(t.ferrEmi), "Ferrovia Emitente do CTe");
        // from 3.00 the freight and the railways involved belong to the mutual traffic
        if (!V200()) {
            wDec(tcDe2, "#06", "vFrete", 1, 15, 1, f.vFrete, "Valor do Frete do Tráfego Mútuo");
            wStr("#07", "chCTeFerroOrigem", 44, 44, 0, OnlyNumber(t.chCTeFerroOrigem), "Chave de acesso do CT-e emitido pelo ferrovia de origem");
            GerarFerroEnv();
        }
        wGrupo(QStringLiteral("/trafMut"));
    }
    // Shared by both layouts and placed between their two parts: the last element from 3.00, but
    // followed by the train, freight, railways and wagons in 2.00.
    wStr("#22", "fluxo", 1, 10, 1, f.fluxo, "Fluxo Ferroviário");
    if (V200()) {
        wStr("#07", "idTrem", 1, 7, 0, f.idTrem, "Identificação do Trem");
        wDec(tcDe2, "#08", "vFrete", 1, 15, 1, f.vFrete, "Valor Total do Frete");
        GerarFerroEnv();
        for (const TDetVagCollectionItem *v : f.detVag) {
            wGrupo(QStringLiteral("detVag"), "#23");
            // The wagon number is kept as an integer, so its leading zeros are restored to reach
            // eight digits: 123456 becomes 00123456. A longer number is not shortened by the
            // padding.
            wStr("#24", "nVag", 8, 8, 1, QString::number(v->nVag).rightJustified(8, QLatin1Char('0')), "Identificação do vagão");
            wQtd(tcDe2, "#25", "cap", 1, 5, 0, v->cap, "Capacidade em Toneladas");
            wStr("#26", "tpVag", 3, 3, 0, v->tpVag, "Tipo de Vagão");
            wQtd(tcDe2, "#27", "pesoR", 1, 5, 1, v->pesoR, "Peso Real em Toneladas");
            wQtd(tcDe2, "#28", "pesoBC", 1, 5, 1, v->pesoBC, "Peso Base de Calculo de Frete em Toneladas");
            wGrupo(QStringLiteral("/detVag"));
        }
        wOcorrencias("#23", "detVag", "Identificação do vagão", f.detVag.Count(), 990);
    }
    wGrupo(QStringLiteral("/ferrov"));
}

// The pipeline block is the same in every layout, so there is no version test. The tariff is
// written with the six-decimal format, unlike the two-decimal vTar of the air block, and is
// optional, while both dates are required.
void TCTeW::GerarDuto()
{
    const TDuto &d = FCTe->infCTeNorm.duto;
    wGrupo(QStringLiteral("duto"), "#01");
    wQtd(tcDe6, "#02", "vTar", 1, 15, 0, d.vTar, "Valor da tarifa");
    wData("#03", "dIni", 1, d.dIni, "Data de Início da prestação do serviço");
    wData("#04", "dFim", 1, d.dFim, "Data de Fim da prestação do serviço");
    wGrupo(QStringLiteral("/duto"));
}

void TCTeW::GerarMultimodal()
{
    const TMultimodal &m = FCTe->infCTeNorm.multimodal;
    wGrupo(QStringLiteral("multimodal"), "#01");
    wStr("#02", "COTM", 1, 20, 1, m.COTM, "Número do Certificado do Operador de Transporte Multimodal");
    wStr("#03", "indNegociavel", 1, 1, 1, indNegociavelToStr(m.indNegociavel), "Indicador Negociável");
    // the block's own insurance exists from 3.00
    if (!V200() && !m.xSeg.trimmed().isEmpty()) {
        wGrupo(QStringLiteral("seg"), "#04");
        wGrupo(QStringLiteral("infSeg"), "#05");
        wStr("#06", "xSeg", 1, 30, 1, m.xSeg, "Nome da Seguradora");
        FGerador->wCampoCNPJ(QStringLiteral("#07"), m.CNPJ, 1058, true);
        // infSeg holds just the name and the CNPJ. It must be closed before nApol and nAver, which
        // belong to seg itself.
        wGrupo(QStringLiteral("/infSeg"));
        wStr("#08", "nApol", 1, 20, 1, m.nApol, "Número da Apólice");
        wStr("#09", "nAver", 1, 20, 1, m.nAver, "Número da Averbação");
        wGrupo(QStringLiteral("/seg"));
    }
    wGrupo(QStringLiteral("/multimodal"));
}

} // namespace cte
