#include "banking/banks/comum.h"

SeletorLinha SeletorSegmentos(const QString &titulo, const QString &complementos)
{
    return [titulo, complementos](const QString &linha) {
        const QChar registro = linha.size() > 7 ? linha[7] : QChar();
        if (registro == u'1' || registro == u'5') return TipoLinhaRetorno::Ignorar;
        if (registro != u'3' || linha.size() < 14) return TipoLinhaRetorno::Desconhecida;
        const QChar segmento = linha[13];
        if (segmento == titulo[0]) return TipoLinhaRetorno::Titulo;
        if (segmento != u' ' && complementos.contains(segmento)) return TipoLinhaRetorno::Complemento;
        return TipoLinhaRetorno::Desconhecida;
    };
}
