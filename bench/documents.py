"""Small documents whose cost grows with the wrong product: one polygon of many corners, many
lights, many animation keys. Each is written once and kept."""

import math
import os

HEAD = ('<?xml version="1.0" encoding="utf-8"?>\n'
        '<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">\n')
SCENE = '<scene><instance_visual_scene url="#S"/></scene>\n</COLLADA>\n'


def _quad():
    """A unit square mesh, so that a document of lights or keys has something to show."""
    return ('<library_geometries><geometry id="quad"><mesh>'
            '<source id="quad-p"><float_array id="quad-pa" count="12">-1 -1 0 1 -1 0 1 1 0 -1 1 0</float_array>'
            '<technique_common><accessor source="#quad-pa" count="4" stride="3"/></technique_common></source>'
            '<vertices id="quad-v"><input semantic="POSITION" source="#quad-p"/></vertices>'
            '<polylist count="1"><input semantic="VERTEX" source="#quad-v" offset="0"/>'
            '<vcount>4</vcount><p>0 1 2 3</p></polylist></mesh></geometry></library_geometries>\n')


def quad():
    """The quad alone: the baseline the other documents' costs stand on."""
    return (HEAD + _quad() + '<library_visual_scenes><visual_scene id="S"><node id="q"><instance_geometry url="#quad"/>'
            '</node></visual_scene></library_visual_scenes>\n' + SCENE)


def polygon(corners):
    """One convex polygon of `corners` corners on a circle."""
    points = ' '.join('%.6g %.6g 0' % (math.cos(2 * math.pi * i / corners), math.sin(2 * math.pi * i / corners))
                      for i in range(corners))
    return (HEAD + '<library_geometries><geometry id="g"><mesh>'
            '<source id="g-p"><float_array id="g-pa" count="%d">%s</float_array>'
            '<technique_common><accessor source="#g-pa" count="%d" stride="3"/></technique_common></source>'
            '<vertices id="g-v"><input semantic="POSITION" source="#g-p"/></vertices>'
            '<polylist count="1"><input semantic="VERTEX" source="#g-v" offset="0"/>'
            '<vcount>%d</vcount><p>%s</p></polylist></mesh></geometry></library_geometries>\n'
            '<library_visual_scenes><visual_scene id="S"><node id="n"><instance_geometry url="#g"/></node>'
            '</visual_scene></library_visual_scenes>\n' % (3 * corners, points, corners, corners,
                                                          ' '.join(str(i) for i in range(corners))) + SCENE)


def lights(count):
    """`count` point lights over a quad, each in a node of its own."""
    library = ''.join('<light id="l%d"><technique_common><point><color>0.001 0.001 0.001</color></point>'
                      '</technique_common></light>' % i for i in range(count))
    nodes = ''.join('<node id="n%d"><translate>%.4g %.4g 2</translate><instance_light url="#l%d"/></node>'
                    % (i, math.cos(i), math.sin(i), i) for i in range(count))
    return (HEAD + '<library_lights>' + library + '</library_lights>\n' + _quad() +
            '<library_visual_scenes><visual_scene id="S"><node id="q"><instance_geometry url="#quad"/></node>' +
            nodes + '</visual_scene></library_visual_scenes>\n' + SCENE)


def keys(count):
    """One node whose X translation has `count` linear keys."""
    times = ' '.join('%.6g' % (i / 30.0) for i in range(count))
    values = ' '.join('%.4g' % math.sin(i * 0.01) for i in range(count))
    kinds = ' '.join(['LINEAR'] * count)
    return (HEAD + '<library_animations><animation id="a">'
            '<source id="a-in"><float_array id="a-in-a" count="%d">%s</float_array><technique_common>'
            '<accessor source="#a-in-a" count="%d"><param name="TIME" type="float"/></accessor>'
            '</technique_common></source>'
            '<source id="a-out"><float_array id="a-out-a" count="%d">%s</float_array><technique_common>'
            '<accessor source="#a-out-a" count="%d"><param name="X" type="float"/></accessor>'
            '</technique_common></source>'
            '<source id="a-kind"><Name_array id="a-kind-a" count="%d">%s</Name_array><technique_common>'
            '<accessor source="#a-kind-a" count="%d"><param name="INTERPOLATION" type="name"/></accessor>'
            '</technique_common></source>'
            '<sampler id="a-s"><input semantic="INPUT" source="#a-in"/><input semantic="OUTPUT" source="#a-out"/>'
            '<input semantic="INTERPOLATION" source="#a-kind"/></sampler>'
            '<channel source="#a-s" target="n/t.X"/></animation></library_animations>\n'
            % (count, times, count, count, values, count, count, kinds, count) + _quad() +
            '<library_visual_scenes><visual_scene id="S"><node id="n"><translate sid="t">0 0 0</translate>'
            '<instance_geometry url="#quad"/></node></visual_scene></library_visual_scenes>\n' + SCENE)


def write_all(folder):
    """[(label, path)] of the three documents, written where missing."""
    os.makedirs(folder, exist_ok=True)
    made = []
    for label, name, text in (('baseline: one quad', 'quad.dae', quad),
                              ('10,000-corner polygon', 'polygon-10000.dae', lambda: polygon(10000)),
                              ('10,000 lights', 'lights-10000.dae', lambda: lights(10000)),
                              ('100,000 keys', 'keys-100000.dae', lambda: keys(100000))):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            with open(path, 'w') as out:
                out.write(text())
        made.append((label, path))
    return made
